// The CUPS printer's loadable half (see cups_module.h): each entry catches everything, since no
// exception may cross into the executable.

#include "platform/printer/cups/cups_module.h"

#include <cups/cups.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/cups/job_title.h"
#include "zqprint/pdf_writer.h"
#include "zqprint/stream_reader.h"

namespace zq {

namespace {

// ---- the connection ----------------------------------------------------------------------
// One connection of the module's own rather than the library's default, whose requests wait a
// minute for a scheduler that accepted and never answers, deaf to the operator meanwhile.

constexpr double look_interval_s = 0.1;
constexpr int connect_limit_ms = 3000;

int (*keep_waiting)() = nullptr;
int waited_ms = 0;  // since the silence was last counted anew, over every request

void set_keep_waiting(int (*callback)()) { keep_waiting = callback; }

void count_silence_anew() { waited_ms = 0; }

int still_waiting(http_t*, void*) {
  waited_ms += static_cast<int>(look_interval_s * 1000);
  if (keep_waiting && !keep_waiting()) return 0;
  return waited_ms < zq_cups_answer_limit_ms;
}

http_t* scheduler = nullptr;

// The connection for the next request, made when there is none.
http_t* connection() {
  if (!scheduler) {
    scheduler = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             connect_limit_ms, nullptr);
    if (scheduler) httpSetTimeout(scheduler, look_interval_s, still_waiting, nullptr);
  }
  return scheduler;
}

// A request that failed may have left the connection in the middle of something: the next one
// starts on a new connection.
void drop_connection() {
  if (scheduler) httpClose(scheduler);
  scheduler = nullptr;
}

// ---- the printer --------------------------------------------------------------------------

struct IppFree {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppFree>;

// The queue's own name, when it can take a job now: it exists, is not stopped or paused, and
// accepts jobs. Empty when it cannot. Asked of the scheduler on the connection in hand alone (the
// library's own look-up goes on to other connections, each with its minute's wait).
std::string ready_queue(http_t* http, const char* wanted) {
  const char* name = *wanted ? wanted : cupsGetDefault2(http);  // the user's default, else the scheduler's
  if (!name) return {};                                         // no scheduler, or no default queue
  const std::string queue = name;
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                   queue.c_str());
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static const char* const wanted_attributes[] = {"printer-name", "printer-state",
                                                  "printer-is-accepting-jobs", "printer-state-reasons"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr,
                wanted_attributes);
  const Ipp answer(cupsDoRequest(http, request, "/"));
  if (!answer || cupsLastError() > IPP_STATUS_OK_CONFLICTING) return {};  // no such queue, or no answer
  ipp_attribute_t* state = ippFindAttribute(answer.get(), "printer-state", IPP_TAG_ENUM);
  ipp_attribute_t* accepting = ippFindAttribute(answer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  ipp_attribute_t* reasons = ippFindAttribute(answer.get(), "printer-state-reasons", IPP_TAG_KEYWORD);
  ipp_attribute_t* own_name = ippFindAttribute(answer.get(), "printer-name", IPP_TAG_NAME);
  const bool stopped = state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
  const bool refusing = accepting && !ippGetBoolean(accepting, 0);
  bool paused = false;
  for (int i = 0; reasons && i < ippGetCount(reasons); ++i)
    paused = paused ||
             std::string_view(ippGetString(reasons, i, nullptr)).find("paused") != std::string_view::npos;
  if (stopped || refusing || paused) return {};
  return own_name ? ippGetString(own_name, 0, nullptr) : queue;
}

int send_job(http_t* http, const std::string& queue, const std::string& title, const std::string& document) {
  const int job = cupsCreateJob(http, queue.c_str(), title.c_str(), 0, nullptr);
  if (job <= 0) return 0;
  const bool sent = cupsStartDocument(http, queue.c_str(), job, "zephrax.pdf", CUPS_FORMAT_PDF, 1) ==
                        HTTP_STATUS_CONTINUE &&
                    cupsWriteRequestData(http, document.data(), document.size()) == HTTP_STATUS_CONTINUE &&
                    cupsFinishDocument(http, queue.c_str()) == IPP_STATUS_OK;
  if (sent) return job;
  // A part job must not print later: cancelled on a connection of its own, the one in hand
  // being in the middle of the document.
  drop_connection();
  if (http_t* fresh = connection()) cupsCancelJob2(fresh, queue.c_str(), job, 1);
  return 0;
}

int submit(const char* wanted, const char* unit_bytes, size_t unit_size, const char* run_time, int exercise,
           ZqCupsJob* job) {
  try {
    const std::string_view unit(unit_bytes, unit_size);
    const zqprint::Paper paper = zqprint::read_stream(unit);
    const std::vector<const zqprint::Page*> pages = paper.printed_pages();
    if (pages.empty()) return zq_cups_nothing_printed;
    const std::string title = cups_job_title(unit, run_time, exercise != 0);
    std::string document;
    try {
      document = zqprint::pdf_document(pages, zqprint::SheetSize::letter, title);
    } catch (const zqprint::PdfError&) {
      return zq_cups_device_fault;
    }
    http_t* http = connection();
    const std::string queue = http ? ready_queue(http, wanted) : std::string();
    const int id =
        queue.empty() || queue.size() >= sizeof job->queue ? 0 : send_job(http, queue, title, document);
    if (id <= 0) {
      drop_connection();
      return zq_cups_not_answering;
    }
    job->id = id;
    std::memcpy(job->queue, queue.c_str(), queue.size() + 1);
    return zq_cups_sent;
  } catch (...) {  // out of memory, most likely: the printer cannot take the unit now
    return zq_cups_not_answering;
  }
}

int job_states(const char* queue, const int* ids, size_t count, int* states) {
  http_t* http = connection();
  cups_job_t* jobs = nullptr;
  const int listed = http ? cupsGetJobs2(http, &jobs, queue, 1, CUPS_WHICHJOBS_ALL) : -1;
  if (listed < 0) {
    drop_connection();
    return -1;
  }
  for (size_t i = 0; i < count; ++i) {
    states[i] = zq_cups_job_done;  // a job the scheduler no longer lists is done with
    for (int j = 0; j < listed; ++j) {
      if (jobs[j].id != ids[i]) continue;
      const ipp_jstate_t state = jobs[j].state;
      if (state == IPP_JSTATE_ABORTED || state == IPP_JSTATE_STOPPED)
        states[i] = zq_cups_job_failed;
      else if (state != IPP_JSTATE_COMPLETED && state != IPP_JSTATE_CANCELED)
        states[i] = zq_cups_job_waiting;
    }
  }
  cupsFreeJobs(listed, jobs);
  return 0;
}

void cancel(const char* queue, int id) {
  http_t* http = connection();
  if (!http || cupsCancelJob2(http, queue, id, 1) != IPP_STATUS_OK) drop_connection();
}

constexpr ZqCupsModule module{
    ZQ_CUPS_MODULE_VERSION, set_keep_waiting, count_silence_anew, submit, job_states, cancel};

}  // namespace

}  // namespace zq

extern "C" __attribute__((visibility("default"))) const ZqCupsModule* zephrax_cups_module() {
  return &zq::module;
}
