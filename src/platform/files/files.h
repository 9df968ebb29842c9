#pragma once
// The file handling of the saved run: a file replaced atomically and durably, a
// whole regular file read back within a size limit, and private directories.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace zq {

// Replaces the file by the content: written to a new file (mode 0600) beside it,
// flushed, renamed over it, and the directory flushed, so a crash leaves either the
// old file or the new one. Throws std::runtime_error, naming the path, on failure.
void replace_file_atomically(const std::filesystem::path& file, std::string_view content);

// Appends the content to the file (created with mode 0600) by one write in append mode, so
// that no reader ever sees part of it: a write cut short (a full disk) is cut back off again.
// Throws std::runtime_error, naming the path, on failure.
void append_whole(const std::filesystem::path& file, std::string_view content);

// The calls the replacement makes that a failing disk can refuse, replaceable so that
// tests can make each one fail (a full disk, an I/O error) and see what is left.
struct FileCalls {
  ssize_t (*write)(int fd, const void* bytes, std::size_t count);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*fsync_directory)(int fd);
};
FileCalls& file_calls();

// Why a file could not be read, as the end of a sentence ("does not exist").
struct FileProblem {
  std::string reason;
};
// The whole file when it is a regular file of at most max_size bytes.
std::variant<std::string, FileProblem> read_regular_file(const std::filesystem::path& file,
                                                         std::size_t max_size);

// The same for a file only its owner may trust: it must be the user's own, open to
// nobody else, not a symbolic link, in a directory of the user's own that nobody
// else may change and that is not reached through a symbolic link.
std::variant<std::string, FileProblem> read_private_file(const std::filesystem::path& file,
                                                         std::size_t max_size);

// Creates each missing directory of the path with mode 0700. Throws std::runtime_error.
void make_private_directories(const std::filesystem::path& directory);

// The path for a message: control characters shown as "?".
std::string printable_path(const std::filesystem::path& path);

}  // namespace zq
