#include "frame/platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "frame/platform/file_descriptor.h"

namespace zq {

namespace fs = std::filesystem;

namespace {

std::string system_error(std::string_view what, const fs::path& path) {
  int error = errno;
  return std::string(what) + " " + printable_path(path) + ": " + std::strerror(error);
}

struct Fault {
  ReplaceStep step;
  int error;
  int times;
};
std::optional<Fault> injected_fault;

// False, with errno set, when an injected fault breaks this step.
bool step_allowed(ReplaceStep step) {
  if (!injected_fault || injected_fault->step != step || injected_fault->times == 0) return true;
  if (injected_fault->times > 0) --injected_fault->times;
  errno = injected_fault->error;
  return false;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::string printable_path(const fs::path& path) {
  std::string text = path.string();
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return text;
}

void replace_file_atomically(const fs::path& file, std::string_view content) {
  fs::path directory = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::string temp = (directory / ("." + file.filename().string() + ".XXXXXX")).string();
  FileDescriptor fd(step_allowed(ReplaceStep::create) ? ::mkostemp(temp.data(), O_CLOEXEC) : -1);  // mode 0600
  if (fd.get() < 0) throw std::runtime_error(system_error("cannot create a file in", directory));
  auto give_up = [&](std::string_view what) {
    std::string message = system_error(what, file);
    fd.close();
    ::unlink(temp.c_str());
    throw std::runtime_error(message);
  };
  // A disk that fills up takes part of the content before it refuses the rest.
  const std::string_view first_half = content.substr(0, content.size() / 2);
  if (!write_all(fd.get(), first_half) || !step_allowed(ReplaceStep::write) ||
      !write_all(fd.get(), content.substr(first_half.size())))
    give_up("cannot write");
  if (!step_allowed(ReplaceStep::flush) || ::fsync(fd.get()) != 0) give_up("cannot flush");
  if (!fd.close() || !step_allowed(ReplaceStep::close)) give_up("cannot close");
  if (!step_allowed(ReplaceStep::rename) || ::rename(temp.c_str(), file.c_str()) != 0) give_up("cannot replace");
  // The rename itself is only durable once the directory is flushed.
  FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || !step_allowed(ReplaceStep::flush_directory) || ::fsync(dir.get()) != 0) throw std::runtime_error(system_error("cannot flush", directory));
}

InjectedFault::InjectedFault(ReplaceStep step, int error, int times) { injected_fault = Fault{step, error, times}; }

InjectedFault::~InjectedFault() { injected_fault.reset(); }

std::variant<std::string, FileProblem> read_regular_file(const fs::path& file, std::size_t max_size) {
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT) return FileProblem{"does not exist"};
    return FileProblem{std::string("cannot be read: ") + std::strerror(errno)};
  }
  struct stat info;
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return FileProblem{"is not a regular file"};
  std::string content;
  char buffer[1 << 16];
  for (;;) {
    ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return FileProblem{std::string("cannot be read: ") + std::strerror(errno)};
    if (got == 0) return content;
    content.append(buffer, static_cast<std::size_t>(got));
    if (content.size() > max_size) return FileProblem{"is too large to be a saved run"};
  }
}

void make_private_directories(const fs::path& directory) {
  fs::path partial;
  for (const fs::path& part : directory) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) == 0) continue;
    if (errno != EEXIST) throw std::runtime_error(system_error("cannot create", partial));
    if (!fs::is_directory(partial)) throw std::runtime_error(printable_path(partial) + " is not a directory");
  }
}

}  // namespace zq
