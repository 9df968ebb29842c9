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

struct DestFree {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestFree>;

// The queue's own name, when it can take a job now: it exists, is not stopped or paused, and
// accepts jobs. Empty when it cannot.
std::string ready_queue(const char* wanted) {
  Dest dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, *wanted ? wanted : nullptr, nullptr));
  if (!dest) return {};  // no scheduler, no such queue, or no default queue
  const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  const char* reasons = cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
  const bool stopped = state && std::string_view(state) == std::to_string(IPP_PSTATE_STOPPED);
  const bool refusing = accepting && std::string_view(accepting) == "false";
  const bool paused = reasons && std::string_view(reasons).find("paused") != std::string_view::npos;
  if (stopped || refusing || paused) return {};
  return dest->name;
}

int send_job(const std::string& queue, const std::string& title, const std::string& document) {
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), title.c_str(), 0, nullptr);
  if (job <= 0) return 0;
  const bool sent =
      cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, "zephrax.pdf", CUPS_FORMAT_PDF, 1) ==
          HTTP_STATUS_CONTINUE &&
      cupsWriteRequestData(CUPS_HTTP_DEFAULT, document.data(), document.size()) == HTTP_STATUS_CONTINUE &&
      cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str()) == IPP_STATUS_OK;
  if (sent) return job;
  cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 1);  // a part job must not print later
  return 0;
}

int submit(const char* wanted, const char* unit_bytes, size_t unit_size, const char* run_time,
           ZqCupsJob* job) {
  try {
    const std::string_view unit(unit_bytes, unit_size);
    const zqprint::Paper paper = zqprint::read_stream(unit);
    const std::vector<const zqprint::Page*> pages = paper.printed_pages();
    if (pages.empty()) return zq_cups_nothing_printed;
    const std::string title = cups_job_title(unit, run_time);
    std::string document;
    try {
      document = zqprint::pdf_document(pages, zqprint::SheetSize::letter, title);
    } catch (const zqprint::PdfError&) {
      return zq_cups_device_fault;
    }
    const std::string queue = ready_queue(wanted);
    if (queue.empty() || queue.size() >= sizeof job->queue) return zq_cups_not_answering;
    const int id = send_job(queue, title, document);
    if (id <= 0) return zq_cups_not_answering;
    job->id = id;
    std::memcpy(job->queue, queue.c_str(), queue.size() + 1);
    return zq_cups_sent;
  } catch (...) {  // out of memory, most likely: the printer cannot take the unit now
    return zq_cups_not_answering;
  }
}

int job_states(const char* queue, const int* ids, size_t count, int* states) {
  cups_job_t* jobs = nullptr;
  const int listed = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 1, CUPS_WHICHJOBS_ALL);
  if (listed < 0) return -1;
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

void cancel(const char* queue, int id) { cupsCancelJob2(CUPS_HTTP_DEFAULT, queue, id, 1); }

constexpr ZqCupsModule module{ZQ_CUPS_MODULE_VERSION, submit, job_states, cancel};

}  // namespace

}  // namespace zq

extern "C" __attribute__((visibility("default"))) const ZqCupsModule* zephrax_cups_module() {
  return &zq::module;
}
