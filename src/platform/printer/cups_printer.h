#pragma once
// The printer as a CUPS queue. The stream is gathered into printed units (a
// report up to and including the line with its form feed, a copy of the screen
// with its form feed, and what is left when the run ends); each unit goes to the
// queue as one PDF job, rendered as zqprint renders it and titled with the
// unit's heading and the run's time.
//
// A scheduler that does not answer, a queue that is stopped or does not accept
// jobs, a job that cannot be sent and a job the scheduler gave up on are all a
// printer that does not answer (DeviceError 24). A unit is kept until its job is
// in the queue, and a job that failed is cancelled and its unit sent again, so
// that the retry after the error screen's key prints each unit once.
//
// The scheduler's client and the PDF rendering are a module loaded when the printer is made
// (cups/cups_module.h): a run that prints elsewhere never loads them.

#include <chrono>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/printer.h"
#include "platform/printer/cups/cups_module.h"

namespace zq {

class CupsPrinter : public Printer {
 public:
  static constexpr std::chrono::milliseconds default_timeout{10000};

  // `queue` empty: the default queue. `run_time` goes into every job's title. Throws
  // std::runtime_error, saying why, when the module cannot be loaded.
  CupsPrinter(std::string queue, std::string run_time, std::chrono::milliseconds timeout = default_timeout);

  void send(std::string_view bytes) override;
  // Sends what is left and, at a normal end, waits up to the timeout for the jobs sent to be done.
  void finish(RunEnding ending) override;
  std::string destination() const override;

 private:
  struct Job {
    int id;
    std::string unit;
  };

  void submit(const std::string& unit);
  // The units of failed jobs, in their order, before anything else.
  void send_again_what_failed();
  // Takes back the jobs that are done; a failed one is cancelled and its unit sent again.
  // Returns whether any job is still waiting or printing.
  bool check_sent_jobs();
  void wait_a_moment();

  const ZqCupsModule& cups_;
  std::string queue_;
  std::string run_time_;
  std::chrono::milliseconds timeout_;
  std::string pending_;             // the unit being printed
  std::deque<std::string> resend_;  // units of failed jobs, sent again before anything else
  std::vector<Job> sent_;           // jobs in the queue, not yet known to be done
  std::vector<int> job_ids_;        // every job this run sent, for the end of the run
  std::string queue_shown_;         // the queue's name as the scheduler gave it
  bool last_send_failed_ = false;
};

}  // namespace zq
