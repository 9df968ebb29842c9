#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/files/files.h"

namespace zq {

namespace {

[[noreturn]] void refuse(const std::filesystem::path& file, const std::string& why) {
  throw std::runtime_error(printable_path(file) + " " + why);
}

std::string system_reason() { return std::string("cannot be read: ") + std::strerror(errno); }

}  // namespace

RegularFile::RegularFile(const std::filesystem::path& file)
    : path_(file), fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {
  if (fd_.get() < 0) refuse(file, errno == ENOENT ? "does not exist" : system_reason());
  struct stat info {};
  if (::fstat(fd_.get(), &info) != 0) refuse(file, system_reason());
  if (S_ISDIR(info.st_mode)) refuse(file, "is a directory");
  if (!S_ISREG(info.st_mode)) refuse(file, "is not a regular file");
}

std::uint64_t RegularFile::size() const {
  struct stat info {};
  if (::fstat(fd_.get(), &info) != 0) refuse(path_, system_reason());
  return static_cast<std::uint64_t>(info.st_size);
}

std::pair<dev_t, ino_t> RegularFile::identity() const {
  struct stat info {};
  if (::fstat(fd_.get(), &info) != 0) refuse(path_, system_reason());
  return {info.st_dev, info.st_ino};
}

std::size_t RegularFile::read_at(std::uint64_t offset, char* bytes, std::size_t count) const {
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::pread(fd_.get(), bytes + got, count - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) refuse(path_, system_reason());
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

std::size_t StandardInput::read_at(std::uint64_t, char* bytes, std::size_t count) const {
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::read(STDIN_FILENO, bytes + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::runtime_error("standard input " + system_reason());
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

}  // namespace zq
