#pragma once
// The texts of the settings and of the log line that go into the files: each must be UTF-8, and
// XML 1.0 cannot carry most control characters at all (JSON escapes them). A text that cannot be
// written is refused before any file is, naming where it came from, so that no file is ever
// written broken, whatever the settings and the log hold.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "zqmap/assessment.h"
#include "zqmap/site.h"

namespace zq::zqmap {

enum class TextFormat { json, xml };

// Why the text cannot be written in the format, as the end of a sentence ("is not UTF-8 text
// (byte 0xff at 3)"), or nothing.
std::optional<std::string> unwritable(std::string_view text, TextFormat format);

// Where a text came from: a setting by its key ("site.name"), or a member of a log line by its
// keys ("source.accident") and the line's number.
struct TextOrigin {
  std::string name;
  int log_line = 0;  // 0 for a setting
};

struct UnwritableText : std::runtime_error {
  UnwritableText(TextOrigin text_origin, const std::string& why);
  TextOrigin origin;
  std::string reason;  // the end of a sentence about the text
};

// Throws UnwritableText when the text cannot be written in the format.
void require_writable(std::string_view text, const TextOrigin& origin, TextFormat format);

// The same for every text of the site and of the assessment, the machine time also when it is
// not of the form 2026-12-25T19:58:36+01:00 (an empty one is a log's from before it was kept).
void require_writable(const Site& site, const Assessment& assessment, TextFormat format);

}  // namespace zq::zqmap
