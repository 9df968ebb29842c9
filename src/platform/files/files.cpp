#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "platform/files/file_descriptor.h"

namespace zq {

namespace fs = std::filesystem;

namespace {

std::string system_error(std::string_view what, const fs::path& path) {
  int error = errno;
  return std::string(what) + " " + printable_path(path) + ": " + std::strerror(error);
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = file_calls().write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A writer killed between creating its new file and the rename leaves the file behind:
// the next replacement removes it. Its name is the file's, after a dot, and six letters.
void remove_left_over_temporaries(const fs::path& directory, const std::string& name) {
  const std::string prefix = "." + name + ".";
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, ignored)) {
    const std::string other = entry.path().filename().string();
    if (other.size() == prefix.size() + 6 && other.compare(0, prefix.size(), prefix) == 0 &&
        entry.is_regular_file(ignored))
      fs::remove(entry.path(), ignored);
  }
}

}  // namespace

FileCalls& file_calls() {
  static FileCalls calls{::write, ::fsync, ::rename, ::fsync};
  return calls;
}

std::string printable_path(const fs::path& path) {
  std::string text = path.string();
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return text;
}

void replace_file_atomically(const fs::path& file, std::string_view content) {
  fs::path directory = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::string temp = (directory / ("." + file.filename().string() + ".XXXXXX")).string();
  FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));  // created with mode 0600
  if (fd.get() < 0) throw std::runtime_error(system_error("cannot create a file in", directory));
  auto give_up = [&](std::string_view what) {
    std::string message = system_error(what, file);
    fd.close();
    ::unlink(temp.c_str());
    throw std::runtime_error(message);
  };
  if (!write_all(fd.get(), content)) give_up("cannot write");
  if (file_calls().fsync(fd.get()) != 0) give_up("cannot flush");
  if (!fd.close()) give_up("cannot close");
  if (file_calls().rename(temp.c_str(), file.c_str()) != 0) give_up("cannot replace");
  remove_left_over_temporaries(directory, file.filename().string());
  // The rename itself is only durable once the directory is flushed.
  FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || file_calls().fsync_directory(dir.get()) != 0)
    throw std::runtime_error(system_error("cannot flush", directory));
}

void append_whole(const fs::path& file, std::string_view content) {
  // Never through a symbolic link: the line goes into the log itself or nowhere.
  FileDescriptor fd(
      ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0) throw std::runtime_error(system_error("cannot open", file));
  struct stat before;
  if (::fstat(fd.get(), &before) != 0)
    throw std::runtime_error(system_error("cannot read the size of", file));
  ssize_t written;
  do {
    written = ::write(fd.get(), content.data(), content.size());
  } while (written < 0 && errno == EINTR);
  if (written < 0) throw std::runtime_error(system_error("cannot write", file));
  if (static_cast<std::size_t>(written) != content.size()) {
    const bool cut_back = S_ISREG(before.st_mode) && ::ftruncate(fd.get(), before.st_size) == 0;
    throw std::runtime_error("only part of a line fit in " + printable_path(file) +
                             (cut_back ? " (taken back out)" : ""));
  }
  if (!fd.close()) throw std::runtime_error(system_error("cannot close", file));
}

namespace {

std::string mode_text(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// Why a directory cannot be trusted with the user's saved run, if it cannot.
std::optional<FileProblem> untrusted_directory(const fs::path& directory) {
  struct stat info;
  if (::lstat(directory.c_str(), &info) != 0) return std::nullopt;  // the open will say what is wrong
  const std::string where = "is in " + printable_path(directory) + ", which ";
  if (S_ISLNK(info.st_mode)) return FileProblem{where + "is a symbolic link"};
  if (info.st_uid != ::geteuid()) return FileProblem{where + "belongs to another user"};
  if (info.st_mode & (S_IWGRP | S_IWOTH))
    return FileProblem{where + "others may change (mode " + mode_text(info.st_mode) + ")"};
  return std::nullopt;
}

std::variant<std::string, FileProblem> read_whole_file(const fs::path& file, std::size_t max_size,
                                                       bool private_only) {
  if (private_only) {
    fs::path directory = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (auto problem = untrusted_directory(directory)) return *problem;
  }
  const int no_link = private_only ? O_NOFOLLOW : 0;
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | no_link));
  if (fd.get() < 0) {
    if (errno == ENOENT) return FileProblem{"does not exist"};
    if (errno == ELOOP && private_only) return FileProblem{"is a symbolic link"};
    return FileProblem{std::string("cannot be read: ") + std::strerror(errno)};
  }
  struct stat info;
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return FileProblem{"is not a regular file"};
  if (private_only && info.st_uid != ::geteuid()) return FileProblem{"belongs to another user"};
  if (private_only && (info.st_mode & (S_IRWXG | S_IRWXO)))
    return FileProblem{"is open to other users (mode " + mode_text(info.st_mode) + ")"};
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

}  // namespace

std::variant<std::string, FileProblem> read_regular_file(const fs::path& file, std::size_t max_size) {
  return read_whole_file(file, max_size, false);
}

std::variant<std::string, FileProblem> read_private_file(const fs::path& file, std::size_t max_size) {
  return read_whole_file(file, max_size, true);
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
