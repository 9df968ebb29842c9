/*
 * Turns cells into UTF-8 lines and draws a title from them. Text and title both rest on line_text,
 * which makes one trimmed string of a line. Ejected pages come out at full length, the last page
 * only as far as its ink, and the title search works on the trimmed strings of all pages in order.
 */
#include "zqprint/text_writer.h"

#include <algorithm>
#include <cctype>

#include "text/cp437.h"

namespace zq::zqprint {

namespace {

char32_t superscript_form(char32_t ch) {
  // A table, because the raised 1, 2 and 3 lie apart from the other raised digits in Unicode.
  constexpr char32_t digits[] = {U'⁰', U'¹', U'²', U'³', U'⁴', U'⁵', U'⁶', U'⁷', U'⁸', U'⁹'};
  if (ch == U'o') return U'°';
  if (ch >= U'0' && ch <= U'9') return digits[ch - U'0'];
  return ch;
}

// Pads with empty strings where the page holds fewer lines than asked for.
void append_page(std::vector<std::string>& text, const Page& page, int line_count) {
  for (int line = 0; line < line_count; ++line)
    text.push_back(line < static_cast<int>(page.lines.size()) ? line_text(page.lines[line]) : "");
}

}  // namespace

std::string line_text(const Line& line) {
  std::string text;
  for (const Cell& cell : line) {
    // The right half of a double-width character, already written with its left half.
    if (cell.covered) continue;
    const char32_t glyph = cp437_glyph(cell.code);
    append_utf8(text, cell.superscript ? superscript_form(glyph) : glyph);
  }
  // For a line of blanks the search gives npos, and npos + 1 wraps to 0, so the whole text goes.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<std::string> text_lines(const Paper& paper, TextExtent extent) {
  std::vector<std::string> text;
  for (const Page& page : paper.pages) {
    if (page.ended) {
      append_page(text, page, page_lines);
      continue;
    }
    // The page still in the printer: down to its last line with ink (that the head has left).
    Page done = page;
    // The head's own line is dropped, since a CR may still print over it. The minimum keeps blank
    // line feeds from adding lines: with one line held and the head at 3, one stays.
    if (extent == TextExtent::finished_lines)
      done.lines.resize(std::min<std::size_t>(done.lines.size(), paper.head_line));
    // The index counts from 0, hence the + 1. A page without ink adds nothing.
    if (const std::optional<int> last = done.last_inked_line()) append_page(text, done, *last + 1);
  }
  return text;
}

namespace {

// Tells a heading from a rule of dashes. The unsigned parameter matters, as isalpha is undefined
// for negative values.
bool has_letters(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); });
}

bool is_wide(const Line& line) {
  return std::any_of(line.begin(), line.end(), [](const Cell& cell) { return cell.inked() && cell.wide; });
}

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

}  // namespace

// Blank lines do not end a heading, and narrow lines before it only supply the fallback. Paper
// with no text gives an empty string.
std::string heading(const Paper& paper) {
  std::string wide_lines;
  std::string first_line;
  for (const Page& page : paper.pages)
    for (const Line& line : page.lines) {
      const std::string text = line_text(line);
      if (text.empty()) continue;
      if (first_line.empty()) first_line = words_of(text);
      const bool wide = is_wide(line);
      if (wide && has_letters(text)) {
        wide_lines += (wide_lines.empty() ? "" : " ") + words_of(text);
        continue;
      }
      if (!wide_lines.empty()) return wide_lines;  // the rule under the heading, or the text after it
    }
  return wide_lines.empty() ? first_line : wide_lines;
}

}  // namespace zq::zqprint
