#include "text/command_output.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace zq {

namespace {

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

}  // namespace

bool write_all(int fd, std::string_view bytes, WriteCall write) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool write_output(std::initializer_list<std::string_view> parts) {
  return write_all(STDOUT_FILENO, joined(parts));
}

void write_error(std::initializer_list<std::string_view> parts) { write_all(STDERR_FILENO, joined(parts)); }

}  // namespace zq
