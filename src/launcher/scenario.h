#pragma once
// An unattended run (--keys): the programs on the headless backend, served the
// keys of a file, with the paper and the log of any run and, when asked for,
// its screens written out as text: each screen a key was waited for at, and the
// last (the frames of an animation between two of them are left out).

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/files/file_descriptor.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace zq {

// The keys of the file, or the one line that says why there are none (a bad token with its
// line number, a file that cannot be read).
std::variant<std::vector<Key>, std::string> scenario_keys(const std::filesystem::path& file);

// A screen as text: its 25 rows, each without its trailing blanks.
std::string screen_text(const Screen& screen);

// The screens of a run written to a file (see open_private_output) as they come, but for one
// that shows the same text as the one before it.
class ScreenTranscript {
 public:
  // Throws std::runtime_error, naming the file, when it cannot be opened.
  explicit ScreenTranscript(const std::filesystem::path& file);
  // Each screen after a line with its number; a screen that cannot be written is the failure.
  void add(const Screen& screen);
  const std::string& failure() const { return failure_; }

 private:
  std::filesystem::path file_;
  FileDescriptor fd_;
  int count_ = 0;
  std::string last_;
  std::string failure_;
};

}  // namespace zq
