#pragma once
// A regular file opened for reading by its offsets, as the readers of a log that may be long, or
// still growing, need it: never a directory, a device or a FIFO, which have no end to read back
// from (a log named /dev/zero would otherwise be read for ever).

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <utility>

#include "platform/files/file_descriptor.h"

namespace zq {

class RegularFile {
 public:
  // Throws std::runtime_error naming the path and why it cannot be read ("does not exist", "is a
  // directory", "is not a regular file", the system's reason).
  explicit RegularFile(const std::filesystem::path& file);

  // The file's size now (a log being written grows).
  std::uint64_t size() const;

  // Which file it is (its device and inode): a log replaced by another under the same name is
  // another file.
  std::pair<dev_t, ino_t> identity() const;

  // Up to `count` bytes from `offset`; fewer at the end of the file, none past it. Throws
  // std::runtime_error on a read error.
  std::size_t read_at(std::uint64_t offset, char* bytes, std::size_t count) const;

 private:
  std::filesystem::path path_;
  FileDescriptor fd_;
};

}  // namespace zq
