#pragma once
// The file handling of the saved run, the assessment log and the outputs the operator names:
// private directories held open, a file in them replaced atomically and durably or appended to
// whole, files staged to be put in place together, and a whole regular file read back within a
// size limit.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "platform/files/file_descriptor.h"

namespace zq {

// A directory of the user's own that nobody else may change, held open by its descriptor from the
// time it is opened. Its files are made, replaced and appended to through that descriptor, never
// following a symbolic link, and each use first makes sure that the path still leads to it: a
// directory moved, removed or swapped for a symbolic link during the run is refused, not followed.
// Every operation throws std::runtime_error, naming the path, on failure.
class PrivateDirectory {
 public:
  // Refuses a symbolic link, another user's directory and one that others may change.
  explicit PrivateDirectory(const std::filesystem::path& path);

  const std::filesystem::path& path() const { return path_; }

  // Replaces the file by the content: written to a new file (mode 0600) beside it, flushed,
  // renamed over it, and the directory flushed, so a crash leaves either the old file or the new
  // one. The new files that killed replacements left are removed at the first replacement of the
  // name (not at every one: only an earlier process can have left any).
  void replace_file(std::string_view name, std::string_view content) const;

  // Appends the content to the file by one write in append mode, so that no reader ever sees part
  // of it: a write cut short (a full disk) is cut back off again. The file is created with mode
  // 0600; an existing one must be a regular file of the user's with no other name (a hard link),
  // and is made 0600. Opening never waits (a FIFO in its place is refused at once).
  void append_whole(std::string_view name, std::string_view content) const;

 private:
  // The descriptor, once the path is seen still to lead to the directory opened.
  int descriptor() const;

  std::filesystem::path path_;
  FileDescriptor fd_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  // The names whose left-over new files this process has cleared away.
  mutable std::set<std::string, std::less<>> left_overs_cleared_;
};

// A directory held from its first use: `locate` finds it (and may make it) then, and again at the
// next use after it could not be had; once opened it is kept to the end of the run.
using HeldDirectory = std::function<const PrivateDirectory&()>;
HeldDirectory held_from_first_use(std::function<std::filesystem::path()> locate);

// The calls the replacement makes that a failing disk can refuse, replaceable so that
// tests can make each one fail (a full disk, an I/O error) and see what is left.
struct FileCalls {
  ssize_t (*write)(int fd, const void* bytes, std::size_t count);
  int (*fsync)(int fd);
  int (*rename)(int directory, const char* from, const char* to);  // both in the directory
  int (*fsync_directory)(int fd);
};
FileCalls& file_calls();

// Why a file could not be read, as the end of a sentence ("does not exist").
struct FileProblem {
  std::string reason;
  bool too_large = false;  // larger than the reader takes
};
// The whole file when it is a regular file of at most max_size bytes.
std::variant<std::string, FileProblem> read_regular_file(const std::filesystem::path& file,
                                                         std::size_t max_size);

// The same for a file only its owner may trust: it must be the user's own, open to
// nobody else, not a symbolic link, in a directory of the user's own that nobody
// else may change and that is not reached through a symbolic link.
std::variant<std::string, FileProblem> read_private_file(const std::filesystem::path& file,
                                                         std::size_t max_size);

// Opens a file the operator named, for reading and appending: created with mode 0600 when
// missing, never through a symbolic link planted in its place, and only a regular file of the
// user's own with no other name (a hard link); its mode becomes 0600. Emptied unless
// `keep_content`. Returns the open descriptor; throws std::runtime_error naming the path.
int open_private_output(const std::filesystem::path& file, bool keep_content);

// What is found in the place of a file the operator named that no output may be written to: a
// symbolic link, a FIFO or anything else that is not a regular file, another user's file, a file
// with other names (hard links).
struct UnfitOutput : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A file the operator named, written first to a new file beside it (mode 0600) and put in its
// place by rename only when put_in_place() is called, so that several files can be written all or
// none, and none of them ever in part. What stands in its place must be a regular file of the
// user's own with no other name, or nothing (else UnfitOutput, when it is staged and again when it
// is put in place). Dropped before it is put in place, the new file is removed. Every other
// failure throws std::runtime_error naming the path.
class StagedFile {
 public:
  explicit StagedFile(const std::filesystem::path& file);
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile();

  const std::filesystem::path& path() const { return file_; }
  void write(std::string_view content);
  // A name of the new file that leads to it alone, whatever is done to the directory meanwhile
  // (/proc/self/fd/N), for a library that writes files by their name.
  std::filesystem::path name_of_new_file() const;
  // Flushes the new file to the disk and closes it.
  void finish();
  // Renames it over the file, then flushes the directory.
  void put_in_place();

 private:
  std::filesystem::path file_;
  FileDescriptor directory_;
  std::string temporary_;  // the new file's name in the directory; before fd_, which sets it
  FileDescriptor fd_;
  bool placed_ = false;
};

// Creates each missing directory of the path with mode 0700. Throws std::runtime_error.
void make_private_directories(const std::filesystem::path& directory);

// The path for a message, as shown_safely shows it (text/shown_safely.h).
std::string printable_path(const std::filesystem::path& path);

}  // namespace zq
