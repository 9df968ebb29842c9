#include "platform/printer/cups/job_title.h"

#include <algorithm>
#include <cctype>

#include "text/text.h"
#include "zqprint/stream_reader.h"
#include "zqprint/text_writer.h"

namespace zq {

namespace {

using zqprint::Line;

bool has_letters(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); });
}

bool is_wide(const Line& line) {
  return std::any_of(line.begin(), line.end(),
                     [](const zqprint::Cell& cell) { return cell.inked() && cell.wide; });
}

// A line of dashes: the rule under a heading, or a table's.
bool is_rule(const std::string& text) { return !has_letters(text) && text.find("---") != std::string::npos; }

// The words of a line with single spaces between them.
std::string words_of(const std::string& text) {
  std::string words;
  for (std::size_t at = 0; (at = text.find_first_not_of(' ', at)) != std::string::npos;) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (!words.empty()) words += ' ';
    words += text.substr(at, end - at);
    at = end;
  }
  return words;
}

// What every page carries besides its heading: the date and the time it was printed at, and an
// exercise's mark.
bool is_stamp(const std::string& words) {
  return words.starts_with("Date:") || words.starts_with("Time:") || words == exercise_mark;
}

void add_words(std::string& heading, const std::string& words) {
  heading += (heading.empty() ? "" : " ") + words;
}

std::string heading(const zqprint::Paper& paper) {
  std::string wide_lines;
  std::string above_rule;
  std::string first_line;
  for (const zqprint::Page& page : paper.pages)
    for (const Line& line : page.lines) {
      const std::string text = zqprint::line_text(line);
      const std::string words = words_of(text);
      if (!has_letters(text) && !is_rule(text)) continue;
      if (has_letters(text) && is_stamp(words)) continue;
      if (is_wide(line) && has_letters(text)) {
        add_words(wide_lines, words);
        continue;
      }
      if (!wide_lines.empty()) return wide_lines;  // the rule under the heading, or the text after it
      if (is_rule(text)) return above_rule.empty() ? first_line : above_rule;
      if (first_line.empty()) first_line = words;
      add_words(above_rule, words);
    }
  return wide_lines.empty() ? first_line : wide_lines;
}

// A title is text for people.
std::string printable(std::string text) {
  // Compared as unsigned: where char is signed, bytes from 128 up are negative and would be
  // blanked too.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return text;
}

}  // namespace

std::string cups_job_title(std::string_view unit, std::string_view run_time, bool exercise) {
  const std::string about = heading(zqprint::read_stream(unit));
  return printable((exercise ? "EXERCISE - " : "") + (about.empty() ? std::string("ZEPHRAX") : about) +
                   " - run of " + std::string(run_time));
}

}  // namespace zq
