#include "platform/printer/printer_device.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <utility>

#include "platform/files/file_descriptor.h"
#include "platform/files/files.h"
#include "platform/signals/signals.h"
#include "record/device_fault.h"
#include "screen/backend.h"

namespace zq {

namespace {

// What ended a wait for the device from the terminal's side (a Ctrl-C, a hang-up).
std::exception_ptr interrupted;

ErrorNumber error_number_for(int error) {
  switch (error) {
    case ENOSPC:  // a full disk or /dev/full: no more paper
    case EDQUOT:
    case EFBIG:
      return ErrorNumber::out_of_paper;
    case EAGAIN:  // the device took nothing until the timeout
    case ENXIO:   // a pipe or device with nobody on the other end
    case EPIPE:
      return ErrorNumber::device_timeout;
    default:
      return ErrorNumber::device_fault;
  }
}

// A printer that cannot be opened for a reason the operator can mend (a missing
// directory, no permission, a read-only file system, something else in its place)
// is a printer that does not answer: it is checked and tried again. Only what no
// operator action mends is a device fault.
ErrorNumber error_number_for_open(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case EACCES:
    case EPERM:
    case EROFS:
    case ELOOP:
    case ETXTBSY:
    case EBUSY:
    case ENODEV:
    case EMFILE:
    case ENFILE:
      return ErrorNumber::device_timeout;
    default:
      return error_number_for(error);
  }
}

// A reader of a pipe that goes away must not end the program: SIGPIPE is held while
// writing and one raised meanwhile is taken back, so the write just fails with EPIPE.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    was_pending_ = is_pending();
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_mask_);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;
  ~SigpipeHeld() {
    if (!was_pending_ && is_pending()) {
      timespec no_wait{0, 0};
      sigtimedwait(&pipe_, nullptr, &no_wait);
    }
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
  }

 private:
  static bool is_pending() {
    sigset_t pending;
    return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  }

  sigset_t pipe_;
  sigset_t old_mask_;
  bool was_pending_;
};

// Writes bytes from `sent` on, waiting for the device while it takes nothing.
// Returns 0 when all are written, else the errno that stopped it; `sent` tells how far it got.
// The wait ends at once when a signal or the terminal ends the run: EINTR.
int write_rest(int fd, std::string_view bytes, std::size_t& sent, std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + timeout;
  signals::HeldWhileLooking held;
  while (sent < bytes.size()) {
    held.let_pending_in();
    if (signals::exit_status_pending()) return EINTR;
    ssize_t written = ::write(fd, bytes.data() + sent, bytes.size() - sent);
    if (written > 0) {
      sent += static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
    if (left.count() <= 0) return EAGAIN;
    const timespec wait{static_cast<time_t>(left.count() / 1'000'000'000),
                        static_cast<long>(left.count() % 1'000'000'000)};
    pollfd ready[2] = {{fd, POLLOUT, 0}, {STDIN_FILENO, POLLIN, 0}};
    const nfds_t watched = signals::terminal_input_watched() ? 2 : 1;
    if (::ppoll(ready, watched, &wait, &held.while_sleeping()) < 0 && errno != EINTR) return errno;
    if (watched == 2 && ready[1].revents) {
      try {
        signals::take_terminal_input();
      } catch (...) {
        interrupted = std::current_exception();
        return EINTR;
      }
    }
  }
  return 0;
}

}  // namespace

PrinterDevice::PrinterDevice(std::filesystem::path path, std::chrono::milliseconds timeout)
    : path_(std::move(path)), timeout_(timeout) {}

// A failed send must leave nothing that would print twice when the caller retries
// the same bytes. A regular file is cut back to its size before the send. Bytes a
// device has taken cannot be taken back, so the printer keeps the unsent rest and,
// when the next send carries the same bytes, sends only that rest: the line comes
// out once, whole. A send of other bytes drops the rest.
void PrinterDevice::send(std::string_view bytes) {
  FileDescriptor fd(
      ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0644));
  if (fd.get() < 0) throw DeviceError{error_number_for_open(errno)};
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) throw DeviceError{error_number_for(errno)};
  bool regular = S_ISREG(info.st_mode);

  std::size_t sent = !regular && unsent_ && unsent_->bytes == bytes ? unsent_->sent : 0;
  unsent_.reset();
  SigpipeHeld held;
  int error = write_rest(fd.get(), bytes, sent, timeout_);
  if (error == 0) {
    printed_ = true;
    return;
  }
  if (error == EINTR) {
    // The run ends here: the bytes taken stay, as a line cut short by switching the printer off.
    std::exception_ptr why = std::exchange(interrupted, nullptr);
    if (why) std::rethrow_exception(why);
    throw RunInterrupted{signals::exit_status_pending().value_or(signals::exit_on_hang_up)};
  }
  if (regular && sent > 0 && ::ftruncate(fd.get(), info.st_size) != 0)
    throw DeviceError{ErrorNumber::device_fault};
  if (!regular && sent > 0) unsent_ = Unsent{std::string(bytes), sent};
  throw DeviceError{error_number_for(error)};
}

std::string PrinterDevice::destination() const {
  if (!printed_) return "nothing";
  std::error_code ignored;
  const std::filesystem::path shown = std::filesystem::absolute(path_, ignored);
  return printable_path(shown.empty() ? path_ : shown);
}

}  // namespace zq
