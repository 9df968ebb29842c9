// Preloaded into a program measured in a pseudo-terminal: after each write to its standard
// output, appends the time (the monotonic clock, in nanoseconds) and the bytes written to the
// file named by ZQ_WRITE_MARKS, so that its stream can be cut where the program cut it.
// Nothing of the program is changed or asked.

#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);
WriteFunction real_write = nullptr;
int marks = -2;  // not yet opened

}  // namespace

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
  if (!real_write) real_write = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
  const ssize_t written = real_write(fd, buffer, count);
  if (fd != STDOUT_FILENO || written <= 0) return written;
  if (marks == -2) {
    const char* path = std::getenv("ZQ_WRITE_MARKS");
    marks = path ? open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600) : -1;
  }
  if (marks < 0) return written;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[64];
  const int length = std::snprintf(line, sizeof line, "%lld %zd\n",
                                   static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, written);
  if (length > 0) real_write(marks, line, static_cast<size_t>(length));
  return written;
}
