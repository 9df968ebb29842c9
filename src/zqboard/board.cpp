#include "zqboard/board.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

namespace zq::zqboard {

namespace {

constexpr uint32_t directory_events = IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                      IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
// Without an event the log is looked at this often all the same: a directory made after the
// start, or one moved away, is found again.
constexpr int idle_look_ms = 1000;
// The events of one burst of writes are taken together.
constexpr int settle_ms = 30;

class Watches {
 public:
  Watches() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0) throw std::runtime_error("inotify cannot be used");
  }
  ~Watches() { ::close(fd_); }
  Watches(const Watches&) = delete;
  Watches& operator=(const Watches&) = delete;
  int fd() const { return fd_; }
  // Adds the directory when it is not watched yet (it may not exist yet).
  void watch(int& descriptor, const std::filesystem::path& directory) const {
    if (descriptor < 0) descriptor = ::inotify_add_watch(fd_, directory.c_str(), directory_events);
  }
  // Reads the pending events; a watch whose directory went away is to be added again. Whether
  // any was of the printer's directory.
  bool drain(int& log_watch, int& printer_watch) const {
    bool printer_changed = false;
    alignas(inotify_event) std::array<char, 4096> buffer{};
    for (ssize_t n; (n = ::read(fd_, buffer.data(), buffer.size())) > 0;)
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        printer_changed |= event->wd == printer_watch;
        if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
          if (event->wd == log_watch) log_watch = -1;
          if (event->wd == printer_watch) printer_watch = -1;
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    return printer_changed;
  }

 private:
  int fd_;
};

}  // namespace

Board::Board(std::filesystem::path log, std::optional<std::filesystem::path> printer_directory)
    : printer_directory_(std::move(printer_directory)),
      follower_(std::move(log)),
      wake_fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (wake_fd_ < 0) throw std::runtime_error("an event descriptor cannot be made");
  follower_.update();
  watcher_ = std::thread([this] { watch(); });
}

Board::~Board() {
  stop();
  watcher_.join();
  ::close(wake_fd_);
}

Board::Snapshot Board::snapshot() const {
  const std::lock_guard lock(mutex_);
  return {follower_.run(), version_};
}

unsigned long Board::wait_for_change(unsigned long seen, std::chrono::milliseconds most) const {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, most, [&] { return version_ != seen || stopping_; });
  return version_;
}

bool Board::stopping() const {
  const std::lock_guard lock(mutex_);
  return stopping_;
}

void Board::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(wake_fd_, &one, sizeof one);
}

void Board::watch() {
  const Watches watches;
  int log_watch = -1, printer_watch = -1;
  const std::filesystem::path log_directory =
      follower_.log().parent_path().empty() ? std::filesystem::path(".") : follower_.log().parent_path();
  while (!stopping()) {
    watches.watch(log_watch, log_directory);
    if (printer_directory_) watches.watch(printer_watch, *printer_directory_);
    std::array<pollfd, 2> waits{{{watches.fd(), POLLIN, 0}, {wake_fd_, POLLIN, 0}}};
    const int ready = ::poll(waits.data(), waits.size(), idle_look_ms);
    if (ready > 0 && (waits[1].revents & POLLIN)) break;
    bool printer_changed = false;
    if (ready > 0 && (waits[0].revents & POLLIN)) {
      ::poll(waits.data() + 1, 1, settle_ms);
      printer_changed = watches.drain(log_watch, printer_watch);
    }
    const std::lock_guard lock(mutex_);
    // The log itself is looked at every time, an event or none.
    if (follower_.update() || printer_changed) {
      ++version_;
      changed_.notify_all();
    }
  }
}

}  // namespace zq::zqboard
