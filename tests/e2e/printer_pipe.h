#pragma once
// A printer on a pipe: its reader takes every byte until it is told to stall; from then on it
// takes none, and the pipe is full, so the program's next printed line waits.

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

namespace zq::e2e {

class PrinterPipe {
 public:
  explicit PrinterPipe(const std::filesystem::path& path) : path_(path) {
    if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make the printer pipe");
    fd_ = open(path.c_str(), O_RDWR | O_NONBLOCK);  // the reader, open all along
    reader_ = std::thread([this] {
      char bytes[4096];
      while (!stalled_) {
        pollfd input{fd_, POLLIN, 0};
        if (poll(&input, 1, 20) > 0)
          while (read(fd_, bytes, sizeof bytes) > 0) {
          }
      }
    });
  }
  ~PrinterPipe() {
    stall();
    close(fd_);
    std::filesystem::remove(path_);
  }
  PrinterPipe(const PrinterPipe&) = delete;
  PrinterPipe& operator=(const PrinterPipe&) = delete;

  void stall() {
    if (stalled_.exchange(true)) return;
    reader_.join();
    const std::string filler(4096, 'x');
    while (write(fd_, filler.data(), filler.size()) > 0) {
    }
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  std::atomic<bool> stalled_ = false;
  std::thread reader_;
};

}  // namespace zq::e2e
