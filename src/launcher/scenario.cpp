/*
 * Turns a typed keys file into the keys of a run, and each screen of the run into text added to a
 * transcript. Failures come back as a one-line message, except that opening the transcript throws.
 */
#include "launcher/scenario.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/files.h"
#include "platform/headless/key_script.h"

namespace zq {

namespace {

// A scenario is typed by hand: this is far more keys than any run takes.
constexpr std::size_t largest_scenario = std::size_t{1} << 20;

}  // namespace

std::variant<std::vector<Key>, std::string> scenario_keys(const std::filesystem::path& file) {
  auto text = read_regular_file(file, largest_scenario);
  if (auto* problem = std::get_if<FileProblem>(&text))
    return "the keys file " + printable_path(file) + " " + problem->reason;
  auto keys = read_key_script(std::get<std::string>(text));
  if (auto* error = std::get_if<KeyScriptError>(&keys))
    return printable_path(file) + ", line " + std::to_string(error->line) + ": '" + error->token +
           "': " + error->reason;
  return std::get<std::vector<Key>>(std::move(keys));
}

std::string screen_text(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= screen_rows; ++row) {
    std::string line = screen.row_text(row);
    // A blank row gives npos, and npos + 1 wraps to 0, so the whole row is erased and only its
    // line break stays.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + '\n';
  }
  return text;
}

ScreenTranscript::ScreenTranscript(const std::filesystem::path& file)
    : file_(file), fd_(open_private_output(file, false)) {}

void ScreenTranscript::add(const Screen& screen) {
  std::string shown = screen_text(screen);
  // After a failed write the file may end in the middle of a screen, so nothing more is added. A
  // repeated screen takes no number.
  if (!failure_.empty() || shown == last_) return;
  last_ = shown;
  const std::string text = "--- screen " + std::to_string(++count_) + " ---\n" + shown;
  std::string_view left = text;
  while (!left.empty()) {
    ssize_t written = ::write(fd_.get(), left.data(), left.size());
    if (written < 0 && errno == EINTR) continue;
    // errno tells the reason only for a negative result; 0 sets none.
    if (written <= 0) {
      failure_ = "cannot write the screens to " + printable_path(file_) + ": " +
                 (written < 0 ? std::strerror(errno) : "the disk is full");
      return;
    }
    left.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace zq
