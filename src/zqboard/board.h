#pragma once
// What the board shows, kept current: the log's last run, followed through inotify on the log's
// directory (and the printer's, for the run's paper), with a version that grows at each change
// for the pages' event streams to wait on.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "zqboard/run_follower.h"

namespace zq::zqboard {

class Board {
 public:
  // `printer_directory`: the directory of the runs' stream files, watched as well when given.
  Board(std::filesystem::path log, std::optional<std::filesystem::path> printer_directory);
  ~Board();
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  struct Snapshot {
    RunLines run;
    unsigned long version;
  };
  Snapshot snapshot() const;
  // Waits until the version is no longer `seen`, the board stops or the time is up; the version then.
  unsigned long wait_for_change(unsigned long seen, std::chrono::milliseconds most) const;
  bool stopping() const;
  // Ends the watching and wakes every waiter.
  void stop();

 private:
  void watch();

  const std::optional<std::filesystem::path> printer_directory_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  RunFollower follower_;
  unsigned long version_ = 1;
  bool stopping_ = false;
  int wake_fd_;
  std::thread watcher_;
};

}  // namespace zq::zqboard
