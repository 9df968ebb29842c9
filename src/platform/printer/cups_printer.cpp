#include "platform/printer/cups_printer.h"

#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/signals/signals.h"
#include "record/device_fault.h"
#include "screen/backend.h"

namespace zq {

namespace {

constexpr char form_feed = 12;
constexpr auto job_poll_interval = std::chrono::milliseconds(100);

[[noreturn]] void not_answering() { throw DeviceError{ErrorNumber::device_timeout}; }

// A look at the terminal of up to `moment`, in which a signal or a Ctrl-C ends the run.
void look_at_the_terminal(std::chrono::milliseconds moment) {
  if (std::optional<int> status = signals::exit_status_pending()) throw RunInterrupted{*status};
  if (!signals::terminal_input_watched()) {
    std::this_thread::sleep_for(moment);
    return;
  }
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (::poll(&input, 1, static_cast<int>(moment.count())) > 0) signals::take_terminal_input();
}

// What ended the run while the scheduler kept the module waiting, raised once the module has
// returned: no exception may cross it.
std::exception_ptr ended_meanwhile;

// The run is ending without a screen to show a fault on: what the scheduler does not take at once
// is left.
bool run_ending = false;

// The module's question while the scheduler keeps a request waiting: go on (1), or give it up
// (0) because the run is being ended.
int keep_waiting() {
  if (run_ending || signals::exit_status_pending()) return 0;
  try {
    look_at_the_terminal(std::chrono::milliseconds(0));
    return 1;
  } catch (...) {
    ended_meanwhile = std::current_exception();
    return 0;
  }
}

// After each call of the module: the run goes on, or ends as it was told to meanwhile.
void raise_what_ended_the_run() {
  if (ended_meanwhile) std::rethrow_exception(std::exchange(ended_meanwhile, nullptr));
}

// The module beside the executable, where the build and the installation put it (never a path
// from the environment: what a run loads is what was installed with it). Loaded once, and kept.
const ZqCupsModule& cups_module() {
  static const ZqCupsModule* const loaded = [] {
    std::error_code failure;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) throw std::runtime_error("the CUPS printer cannot be found: " + failure.message());
    const std::filesystem::path file = (executable.parent_path() / ZEPHRAX_CUPS_MODULE).lexically_normal();
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) throw std::runtime_error(std::string("the CUPS printer cannot be loaded: ") + dlerror());
    const auto entry = reinterpret_cast<ZqCupsModuleEntry>(dlsym(library, ZQ_CUPS_MODULE_ENTRY));
    const ZqCupsModule* module = entry ? entry() : nullptr;
    if (!module || module->version != ZQ_CUPS_MODULE_VERSION)
      throw std::runtime_error("the CUPS printer " + file.string() + " is not this version's");
    module->set_keep_waiting(keep_waiting);
    return module;
  }();
  return *loaded;
}

}  // namespace

CupsPrinter::CupsPrinter(std::string queue, std::string run_time, std::chrono::milliseconds timeout)
    : cups_(cups_module()), queue_(std::move(queue)), run_time_(std::move(run_time)), timeout_(timeout) {}

// A unit ends with the line that holds its form feed; a failed send leaves the unit as it was, so
// the same line sent again completes it once.
void CupsPrinter::send(std::string_view bytes) {
  std::string unit = pending_ + std::string(bytes);
  if (bytes.find(form_feed) == std::string_view::npos) {
    pending_ = std::move(unit);
    return;
  }
  cups_.count_silence_anew();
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
  run_ending = ending == RunEnding::interrupted;
  cups_.count_silence_anew();
  // A scheduler that did not take the last unit will not take one at once now: what is left
  // is not sent, and the run says so.
  if (run_ending && last_send_failed_ && (!pending_.empty() || !resend_.empty())) not_answering();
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
void CupsPrinter::wait_a_moment() { look_at_the_terminal(job_poll_interval); }

void CupsPrinter::submit(const std::string& unit) {
  ZqCupsJob job{};
  const int status = cups_.submit(queue_.c_str(), unit.data(), unit.size(), run_time_.c_str(),
                                  marks_exercise() ? 1 : 0, &job);
  last_send_failed_ = status != zq_cups_sent && status != zq_cups_nothing_printed;
  raise_what_ended_the_run();
  switch (status) {
    case zq_cups_sent:
      break;
    case zq_cups_nothing_printed:
      return;  // nothing but line ends: no sheet comes out of the printer
    case zq_cups_device_fault:
      throw DeviceError{ErrorNumber::device_fault};  // no font: nothing the printer can mend
    default:
      not_answering();
  }
  queue_shown_ = job.queue;
  sent_.push_back({job.id, unit});
  job_ids_.push_back(job.id);
}

bool CupsPrinter::check_sent_jobs() {
  if (sent_.empty()) return false;
  std::vector<int> ids;
  ids.reserve(sent_.size());
  for (const Job& sent : sent_) ids.push_back(sent.id);
  std::vector<int> states(ids.size());
  // The scheduler does not say now: the jobs stay to be looked at again.
  const int listed = cups_.job_states(queue_shown_.c_str(), ids.data(), ids.size(), states.data());
  raise_what_ended_the_run();
  if (listed != 0) return true;
  bool waiting = false;
  std::vector<Job> still_sent;
  for (size_t i = 0; i < sent_.size(); ++i) {
    Job& sent = sent_[i];
    if (states[i] == zq_cups_job_done) continue;  // printed, or not wanted
    if (states[i] == zq_cups_job_failed) {
      // A stopped job would print when its queue starts again, as well as the unit sent anew.
      cups_.cancel(queue_shown_.c_str(), sent.id);
      raise_what_ended_the_run();
      std::erase(job_ids_, sent.id);
      resend_.push_back(std::move(sent.unit));
      continue;
    }
    waiting = true;
    still_sent.push_back(std::move(sent));
  }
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
