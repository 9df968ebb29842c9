#include "platform/printer/cups_printer.h"

#include <cups/cups.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "dialogue/device_error.h"
#include "platform/signals/signals.h"
#include "screen/backend.h"
#include "zqprint/pdf_writer.h"
#include "zqprint/stream_reader.h"
#include "zqprint/text_writer.h"

namespace zq {

namespace {

constexpr char form_feed = 12;
constexpr auto job_poll_interval = std::chrono::milliseconds(100);

[[noreturn]] void not_answering() { throw DeviceError{ErrorNumber::device_timeout}; }

struct DestFree {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestFree>;

// A title is text for people: no control characters, whatever the paper held.
std::string printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return text;
}

}  // namespace

CupsPrinter::CupsPrinter(std::string queue, std::string run_time, std::chrono::milliseconds timeout)
    : queue_(std::move(queue)), run_time_(std::move(run_time)), timeout_(timeout) {}

std::string CupsPrinter::title_of(std::string_view unit, std::string_view run_time) {
  const std::string heading = zqprint::heading(zqprint::read_stream(unit));
  return printable((heading.empty() ? std::string("ZEPHRAX") : heading) + " - run of " +
                   std::string(run_time));
}

// A unit ends with the line that holds its form feed; a failed send leaves the unit as it was, so
// the same line sent again completes it once.
void CupsPrinter::send(std::string_view bytes) {
  std::string unit = pending_ + std::string(bytes);
  if (bytes.find(form_feed) == std::string_view::npos) {
    pending_ = std::move(unit);
    return;
  }
  check_sent_jobs();
  send_again_what_failed();
  submit(unit);
  pending_.clear();
}

void CupsPrinter::send_again_what_failed() {
  while (!resend_.empty()) {
    submit(resend_.front());
    resend_.pop_front();
  }
}

void CupsPrinter::finish(RunEnding ending) {
  send_again_what_failed();
  if (!pending_.empty()) {
    submit(pending_);
    pending_.clear();
  }
  if (ending == RunEnding::interrupted) return;
  // A job the scheduler gives up on shows as the printer not answering while there is still a
  // screen to say so; one still waiting behind others when the time is up stays in the queue.
  const auto deadline = std::chrono::steady_clock::now() + timeout_;
  while (check_sent_jobs() && std::chrono::steady_clock::now() < deadline) wait_a_moment();
}

// A moment between two looks at the queue, in which a signal or a Ctrl-C still ends the run.
void CupsPrinter::wait_a_moment() {
  if (std::optional<int> status = signals::exit_status_pending()) throw RunInterrupted{*status};
  if (!signals::terminal_input_watched()) {
    std::this_thread::sleep_for(job_poll_interval);
    return;
  }
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (::poll(&input, 1, static_cast<int>(job_poll_interval.count())) > 0) signals::take_terminal_input();
}

std::string CupsPrinter::ready_queue() {
  Dest dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue_.empty() ? nullptr : queue_.c_str(), nullptr));
  if (!dest) not_answering();  // no scheduler, no such queue, or no default queue
  const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  const char* reasons = cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
  const bool stopped = state && std::string_view(state) == std::to_string(IPP_PSTATE_STOPPED);
  const bool refusing = accepting && std::string_view(accepting) == "false";
  const bool paused = reasons && std::string_view(reasons).find("paused") != std::string_view::npos;
  if (stopped || refusing || paused) not_answering();
  return dest->name;
}

void CupsPrinter::submit(const std::string& unit) {
  const zqprint::Paper paper = zqprint::read_stream(unit);
  const std::vector<const zqprint::Page*> pages = paper.printed_pages();
  if (pages.empty()) return;  // nothing but line ends: no sheet comes out of the printer
  const std::string title = title_of(unit, run_time_);
  std::string document;
  try {
    document = zqprint::pdf_document(pages, zqprint::SheetSize::letter, title);
  } catch (const zqprint::PdfError&) {
    throw DeviceError{ErrorNumber::device_fault};  // no font: nothing the printer can mend
  }

  const std::string queue = ready_queue();
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), title.c_str(), 0, nullptr);
  if (job <= 0) not_answering();
  const bool sent =
      cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, "zephrax.pdf", CUPS_FORMAT_PDF, 1) ==
          HTTP_STATUS_CONTINUE &&
      cupsWriteRequestData(CUPS_HTTP_DEFAULT, document.data(), document.size()) == HTTP_STATUS_CONTINUE &&
      cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str()) == IPP_STATUS_OK;
  if (!sent) {
    cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 1);  // a part job must not print later
    not_answering();
  }
  queue_shown_ = queue;
  sent_.push_back({job, unit});
  job_ids_.push_back(job);
}

bool CupsPrinter::check_sent_jobs() {
  if (sent_.empty()) return false;
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue_shown_.c_str(), 1, CUPS_WHICHJOBS_ALL);
  if (count < 0) return true;  // the scheduler does not say now: the jobs stay to be looked at again
  bool waiting = false;
  std::vector<Job> still_sent;
  for (Job& sent : sent_) {
    const cups_job_t* found =
        std::find_if(jobs, jobs + count, [&](const cups_job_t& j) { return j.id == sent.id; });
    const ipp_jstate_t state = found == jobs + count ? IPP_JSTATE_COMPLETED : found->state;
    if (state == IPP_JSTATE_COMPLETED || state == IPP_JSTATE_CANCELED) continue;  // printed, or not wanted
    if (state == IPP_JSTATE_ABORTED || state == IPP_JSTATE_STOPPED) {
      // A stopped job would print when its queue starts again, as well as the unit sent anew.
      cupsCancelJob2(CUPS_HTTP_DEFAULT, queue_shown_.c_str(), sent.id, 1);
      std::erase(job_ids_, sent.id);
      resend_.push_back(std::move(sent.unit));
      continue;
    }
    waiting = true;
    still_sent.push_back(std::move(sent));
  }
  cupsFreeJobs(count, jobs);
  sent_ = std::move(still_sent);
  if (!resend_.empty()) not_answering();
  return waiting;
}

std::string CupsPrinter::destination() const {
  if (job_ids_.empty()) return "nothing";
  std::string jobs;
  for (int id : job_ids_) jobs += (jobs.empty() ? "" : ", ") + std::to_string(id);
  return "CUPS queue " + queue_shown_ + ", job" + (job_ids_.size() == 1 ? " " : "s ") + jobs;
}

}  // namespace zq
