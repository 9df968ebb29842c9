#include "platform/files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>

#include "platform/files/file_descriptor.h"
#include "text/command_output.h"
#include "text/shown_safely.h"

namespace zq {

namespace fs = std::filesystem;

namespace {

// errno is copied before the strings are built, since building them may change it. Call this
// straight after the failing call, with nothing between that could set errno again.
std::string system_error(std::string_view what, const fs::path& path) {
  int error = errno;
  return std::string(what) + " " + printable_path(path) + ": " + std::strerror(error);
}

}  // namespace

// One table for the whole process, handed out by reference: an entry that a test swaps stays
// swapped until it is put back.
FileCalls& file_calls() {
  static FileCalls calls{::write, ::fsync,
                         [](int directory, const char* from, const char* to) {
                           return ::renameat(directory, from, directory, to);
                         },
                         ::fsync};
  return calls;
}

std::string printable_path(const fs::path& path) { return shown_safely(path.string(), path_characters); }

namespace {

// The mask drops the file type and leaves at most four octal digits, so the buffer has room to
// spare: 0100644 gives "0644".
std::string mode_text(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// Why a directory cannot be trusted with the user's saved run, if it cannot: the end of a
// sentence about it ("belongs to another user").
std::optional<std::string> distrust(const struct stat& directory) {
  if (directory.st_uid != ::geteuid()) return "belongs to another user";
  // Write permission for group or others is enough, whatever else is set: 0755 passes, 0775 is
  // refused, and so is 1777 in spite of its sticky bit.
  if (directory.st_mode & (S_IWGRP | S_IWOTH))
    return "others may change (mode " + mode_text(directory.st_mode) + ")";
  return std::nullopt;
}

std::optional<FileProblem> untrusted_directory(const fs::path& directory) {
  struct stat info;
  if (::lstat(directory.c_str(), &info) != 0) return std::nullopt;  // the open will say what is wrong
  const std::string where = "is in " + printable_path(directory) + ", which ";
  // Asked before distrust(), because lstat describes the link itself: a link's mode is commonly
  // 0777, which would be reported as a directory that others may change.
  if (S_ISLNK(info.st_mode)) return FileProblem{where + "is a symbolic link"};
  if (auto reason = distrust(info)) return FileProblem{where + *reason};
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
    if (content.size() > max_size)
      return FileProblem{"is too large (more than " + std::to_string(max_size) + " bytes)", true};
  }
}

}  // namespace

std::variant<std::string, FileProblem> read_regular_file(const fs::path& file, std::size_t max_size) {
  return read_whole_file(file, max_size, false);
}

std::variant<std::string, FileProblem> read_private_file(const fs::path& file, std::size_t max_size) {
  return read_whole_file(file, max_size, true);
}

namespace {

// Why what stands in the place of an output cannot be written to, if it cannot.
std::optional<std::string> unfit_in_place(const struct stat& info) {
  if (S_ISLNK(info.st_mode)) return "is a symbolic link";
  if (!S_ISREG(info.st_mode)) return "is not a regular file";
  if (info.st_uid != ::geteuid()) return "belongs to another user";
  if (info.st_nlink != 1) return "has other names (hard links)";
  return std::nullopt;
}

}  // namespace

int open_private_output(const fs::path& file, bool keep_content) {
  // Non-blocking: a FIFO planted in its place must not hold the run up before it is refused.
  FileDescriptor fd(::open(
      file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  if (fd.get() < 0) {
    if (errno == ELOOP) throw UnfitOutput(printable_path(file) + " is a symbolic link");
    throw std::runtime_error(system_error("cannot open", file));
  }
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) throw std::runtime_error(system_error("cannot look at", file));
  if (auto reason = unfit_in_place(info)) throw UnfitOutput(printable_path(file) + " " + *reason);
  if ((info.st_mode & 07777) != 0600 && ::fchmod(fd.get(), 0600) != 0)
    throw std::runtime_error(system_error("cannot make private", file));
  if (!keep_content && ::ftruncate(fd.get(), 0) != 0)
    throw std::runtime_error(system_error("cannot empty", file));
  return fd.release();
}

void make_private_directories(const fs::path& directory) {
  fs::path partial;
  for (const fs::path& part : directory) {
    partial /= part;
    // Goes from the top down: "a/b" tries "a", then "a/b". Making first and asking afterwards
    // tolerates another process creating the same directory in between. A directory already there
    // keeps its mode, and a link to a directory is accepted.
    if (::mkdir(partial.c_str(), 0700) == 0) continue;
    if (errno != EEXIST) throw std::runtime_error(system_error("cannot create", partial));
    if (!fs::is_directory(partial)) throw std::runtime_error(printable_path(partial) + " is not a directory");
  }
}

namespace {

// A new file of a replacement: the file's name after a dot, a dot and six letters.
constexpr std::size_t temporary_letters = 6;

// Shared by creation and clean-up, which must agree on the form: "run" gives ".run." and then
// perhaps ".run.aB3xY9".
std::string temporary_prefix(std::string_view name) { return "." + std::string(name) + "."; }

// A negative descriptor means that creation failed.
struct Temporary {
  FileDescriptor fd;
  std::string name;
};

// A new file of the user's only, under a name no other file has.
Temporary create_temporary(int directory, std::string_view name) {
  static constexpr std::string_view letters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (;;) {
    std::string temp = temporary_prefix(name);
    for (std::size_t i = 0; i < temporary_letters; ++i) temp += letters[random() % letters.size()];
    int fd = ::openat(directory, temp.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    // Only a name already taken leads to another draw; O_EXCL makes that test and the creation one
    // step. Other failures go back as a negative descriptor for the caller to report.
    if (fd >= 0 || errno != EEXIST) return Temporary{FileDescriptor(fd), temp};
  }
}

// The steps of a replacement, each on the new file of `file`: a step that fails removes the new
// file (its name is then emptied) and throws, naming the file and what failed.
[[noreturn]] void give_up(int directory, FileDescriptor& fd, std::string& temp, std::string_view what,
                          const fs::path& file) {
  std::string message = system_error(what, file);
  fd.close();
  ::unlinkat(directory, temp.c_str(), 0);
  temp.clear();
  throw std::runtime_error(message);
}

void write_new_file(int directory, FileDescriptor& fd, std::string& temp, const fs::path& file,
                    std::string_view content) {
  if (!write_all(fd.get(), content, file_calls().write)) give_up(directory, fd, temp, "cannot write", file);
}

void finish_new_file(int directory, FileDescriptor& fd, std::string& temp, const fs::path& file) {
  if (file_calls().fsync(fd.get()) != 0) give_up(directory, fd, temp, "cannot flush", file);
  if (!fd.close()) give_up(directory, fd, temp, "cannot close", file);
}

// Renames the finished new file over the file and flushes the directory, without which the rename
// is not durable (nor the removal of what killed writers left).
void place_new_file(int directory, FileDescriptor& fd, std::string& temp, const fs::path& file) {
  if (file_calls().rename(directory, temp.c_str(), file.filename().c_str()) != 0)
    give_up(directory, fd, temp, "cannot replace", file);
  temp.clear();
  if (file_calls().fsync_directory(directory) != 0)
    throw std::runtime_error(system_error("cannot flush the directory of", file));
}

// A writer killed between creating its new file and the rename leaves the file behind; one that
// failed removed its own. Cleared before the new file is made, which the scan would take for one.
void remove_left_over_temporaries(int directory, std::string_view name) {
  const std::string prefix = temporary_prefix(name);
  DIR* listing = ::fdopendir(::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!listing) return;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view other = entry->d_name;
    struct stat info;
    if (other.size() == prefix.size() + temporary_letters && other.starts_with(prefix) &&
        ::fstatat(directory, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
        info.st_uid == ::geteuid())
      ::unlinkat(directory, entry->d_name, 0);
  }
  ::closedir(listing);
}

}  // namespace

PrivateDirectory::PrivateDirectory(const fs::path& path)
    : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {
  if (fd_.get() < 0) {
    if (errno == ELOOP) throw std::runtime_error(printable_path(path_) + " is a symbolic link");
    throw std::runtime_error(system_error("cannot open", path_));
  }
  struct stat info;
  if (::fstat(fd_.get(), &info) != 0) throw std::runtime_error(system_error("cannot look at", path_));
  if (auto reason = distrust(info)) throw std::runtime_error(printable_path(path_) + " " + *reason);
  // Device and inode together identify the directory for the later comparisons in descriptor().
  device_ = info.st_dev;
  inode_ = info.st_ino;
}

int PrivateDirectory::descriptor() const {
  struct stat now;
  if (::lstat(path_.c_str(), &now) != 0) throw std::runtime_error(system_error("cannot find", path_));
  if (S_ISLNK(now.st_mode))
    throw std::runtime_error(printable_path(path_) +
                             " has been made a symbolic link since the run opened it");
  // The held descriptor keeps the inode in use, so a directory deleted and made again under the
  // same path can't come back with the same number.
  if (now.st_dev != device_ || now.st_ino != inode_)
    throw std::runtime_error(printable_path(path_) + " has been replaced since the run opened it");
  // Owner and mode may have changed since the opening. The path is known by now to lead to the
  // held directory, so `now` describes that one.
  if (auto reason = distrust(now)) throw std::runtime_error(printable_path(path_) + " " + *reason);
  return fd_.get();
}

void PrivateDirectory::replace_file(std::string_view name, std::string_view content) const {
  const int directory = descriptor();
  const fs::path file = path_ / name;
  // What is left over can only be from an earlier process: once per name is enough.
  if (!left_overs_cleared_.contains(name)) {
    remove_left_over_temporaries(directory, name);
    left_overs_cleared_.emplace(name);
  }
  Temporary temporary = create_temporary(directory, name);
  if (temporary.fd.get() < 0) throw std::runtime_error(system_error("cannot create a file in", path_));
  write_new_file(directory, temporary.fd, temporary.name, file, content);
  finish_new_file(directory, temporary.fd, temporary.name, file);
  place_new_file(directory, temporary.fd, temporary.name, file);
}

void PrivateDirectory::append_whole(std::string_view name, std::string_view content) const {
  const fs::path file = path_ / name;
  // Never through a symbolic link, and never waiting for a reader: the line goes into the log
  // itself or nowhere.
  FileDescriptor fd(::openat(descriptor(), std::string(name).c_str(),
                             O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                             0600));
  if (fd.get() < 0) {
    if (errno == ELOOP) throw std::runtime_error(printable_path(file) + " is a symbolic link");
    // Opening a FIFO for writing without waiting fails with ENXIO when nobody reads it; one that
    // has a reader opens and is refused by the type check below.
    if (errno == ENXIO) throw std::runtime_error(printable_path(file) + " is not a regular file");
    throw std::runtime_error(system_error("cannot open", file));
  }
  struct stat before;
  if (::fstat(fd.get(), &before) != 0) throw std::runtime_error(system_error("cannot look at", file));
  if (!S_ISREG(before.st_mode)) throw std::runtime_error(printable_path(file) + " is not a regular file");
  if (before.st_nlink != 1)
    throw std::runtime_error(printable_path(file) + " has another name (a hard link)");
  if (before.st_uid != ::geteuid())
    throw std::runtime_error(printable_path(file) + " belongs to another user");
  if ((before.st_mode & 07777) != 0600 && ::fchmod(fd.get(), 0600) != 0)
    throw std::runtime_error(system_error("cannot make private", file));
  ssize_t written;
  // Not write_all: a second write could land after another writer's line. Repeating an interrupted
  // call is fine, as it wrote nothing.
  do {
    written = ::write(fd.get(), content.data(), content.size());
  } while (written < 0 && errno == EINTR);
  if (written < 0) throw std::runtime_error(system_error("cannot write", file));
  if (static_cast<std::size_t>(written) != content.size()) {
    // Back to the size seen before the write: if 30 of 80 bytes went into a file of 500, it is cut
    // from 530 to 500.
    const bool cut_back = ::ftruncate(fd.get(), before.st_size) == 0;
    throw std::runtime_error("only part of a line fit in " + printable_path(file) +
                             (cut_back ? " (taken back out)" : ""));
  }
  if (!fd.close()) throw std::runtime_error(system_error("cannot close", file));
}

namespace {

fs::path directory_of(const fs::path& file) {
  return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

// The directory is opened once: the new file and the rename go to the same one, wherever its
// path leads meanwhile.
int opened_directory_of(const fs::path& file) {
  if (!file.has_filename() || file.filename() == "." || file.filename() == "..")
    throw UnfitOutput(printable_path(file) + " names no file");
  const int fd = ::open(directory_of(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(system_error("cannot open the directory of", file));
  return fd;
}

void check_in_place(int directory, const fs::path& file) {
  struct stat info;
  if (::fstatat(directory, file.filename().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return;
    throw std::runtime_error(system_error("cannot look at", file));
  }
  if (auto reason = unfit_in_place(info)) throw UnfitOutput(printable_path(file) + " " + *reason);
}

}  // namespace

namespace {

// The new file beside the file, once what stands in its place is seen fit; its name into `temp`.
int new_file_beside(int directory, const fs::path& file, std::string& temp) {
  check_in_place(directory, file);
  remove_left_over_temporaries(directory, file.filename().string());
  Temporary temporary = create_temporary(directory, file.filename().string());
  if (temporary.fd.get() < 0)
    throw std::runtime_error(system_error("cannot create a file in", directory_of(file)));
  temp = temporary.name;
  return temporary.fd.release();
}

}  // namespace

StagedFile::StagedFile(const fs::path& file)
    : file_(file),
      directory_(opened_directory_of(file)),
      fd_(new_file_beside(directory_.get(), file_, temporary_)) {}

StagedFile::~StagedFile() {
  fd_.close();
  if (!placed_ && !temporary_.empty()) ::unlinkat(directory_.get(), temporary_.c_str(), 0);
}

void StagedFile::write(std::string_view content) {
  write_new_file(directory_.get(), fd_, temporary_, file_, content);
}

fs::path StagedFile::name_of_new_file() const { return "/proc/self/fd/" + std::to_string(fd_.get()); }

void StagedFile::finish() { finish_new_file(directory_.get(), fd_, temporary_, file_); }

void StagedFile::put_in_place() {
  check_in_place(directory_.get(), file_);
  place_new_file(directory_.get(), fd_, temporary_, file_);
  placed_ = true;
}

HeldDirectory held_from_first_use(std::function<fs::path()> locate) {
  // Shared, because std::function needs a copyable callable and a PrivateDirectory can't be
  // copied; copies of the result use the same directory. If locate() or the opening throws, the
  // optional stays empty, which is what makes the next call try again.
  auto held = std::make_shared<std::optional<PrivateDirectory>>();
  return [held, locate = std::move(locate)]() -> const PrivateDirectory& {
    if (!*held) held->emplace(locate());
    return **held;
  };
}

}  // namespace zq
