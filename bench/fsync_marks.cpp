// Preloaded into a program measured in a pseudo-terminal: after each fsync of a directory that
// succeeded, appends the time it returned (the monotonic clock, in nanoseconds) to the file named
// by ZQ_FSYNC_MARKS, so that a save can be timed to the moment it is durable: its rename flushed.
// Nothing of the program is changed or asked.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using FsyncFunction = int (*)(int);
FsyncFunction real_fsync = nullptr;
int marks = -1;

// Found and opened as the program starts, so that no save of it pays for either.
[[gnu::constructor]] void open_marks() {
  real_fsync = reinterpret_cast<FsyncFunction>(dlsym(RTLD_NEXT, "fsync"));
  const char* path = std::getenv("ZQ_FSYNC_MARKS");
  if (path) marks = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
}

}  // namespace

extern "C" int fsync(int fd) {
  const int flushed = real_fsync(fd);
  struct stat file {};
  if (flushed != 0 || marks < 0 || fstat(fd, &file) != 0 || !S_ISDIR(file.st_mode)) return flushed;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[32];
  const int length = std::snprintf(line, sizeof line, "%lld\n",
                                   static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  // A mark lost here is a save the benchmark finds no end of: it says so, rather than time it.
  if (length > 0) {
    [[maybe_unused]] const ssize_t written = write(marks, line, static_cast<size_t>(length));
  }
  return flushed;
}
