#include "zqprint/text_writer.h"

#include <algorithm>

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

}  // namespace zq::zqprint
