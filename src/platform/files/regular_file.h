#pragma once
// Files read by their offsets, as the readers of a log that may be long, or still growing, need
// them: a regular file, never a directory, a device or a FIFO, which have no end to read back from
// (a log named /dev/zero would otherwise be read for ever); or the standard input, read in order.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <utility>

#include "platform/files/file_descriptor.h"

namespace zq {

// Bytes by their offsets. Throws std::runtime_error on a read error.
class ReadSource {
 public:
  virtual ~ReadSource() = default;
  // Up to `count` bytes from `offset`; fewer at the end, none past it.
  virtual std::size_t read_at(std::uint64_t offset, char* bytes, std::size_t count) const = 0;
};

class RegularFile : public ReadSource {
 public:
  // Throws std::runtime_error naming the path and why it cannot be read ("does not exist", "is a
  // directory", "is not a regular file", the system's reason).
  explicit RegularFile(const std::filesystem::path& file);

  // The file's size now (a log being written grows).
  std::uint64_t size() const;

  // Which file it is (its device and inode): a log replaced by another under the same name is
  // another file.
  std::pair<dev_t, ino_t> identity() const;

  std::size_t read_at(std::uint64_t offset, char* bytes, std::size_t count) const override;

 private:
  std::filesystem::path path_;
  FileDescriptor fd_;
};

// The standard input, which may be a pipe: each read goes on where the last one ended, whatever
// offset it names, so it is read from the start once, in order.
class StandardInput : public ReadSource {
 public:
  std::size_t read_at(std::uint64_t offset, char* bytes, std::size_t count) const override;
};

}  // namespace zq
