#include "platform/terminal/painter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "text/cp437.h"

namespace zq {

using terminal_tables::default_colour;
using terminal_tables::Rendition;

namespace {

std::string utf8_of(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

std::string sgr(const char* format, int value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string ansi_colour(bool foreground, short colour) {
  if (colour < 8) return sgr(foreground ? "\x1b[3%dm" : "\x1b[4%dm", colour);
  if (colour < 16) return sgr(foreground ? "\x1b[9%dm" : "\x1b[10%dm", colour - 8);
  return sgr(foreground ? "\x1b[38;5;%dm" : "\x1b[48;5;%dm", colour);
}

// Going from `now` to `wanted` needs everything switched off first.
bool needs_reset(const Rendition& now, const Rendition& wanted) {
  return (now.bold && !wanted.bold) || (now.blink && !wanted.blink) || (now.reverse && !wanted.reverse) ||
         (wanted.foreground == default_colour && now.foreground != default_colour) ||
         (wanted.background == default_colour && now.background != default_colour);
}

// Rows compared as bytes: a row of cells is plain data, and most rows of a frame are unchanged.
static_assert(sizeof(Cell) == 4 && std::is_trivially_copyable_v<Cell>);
bool same_cells(const std::array<Cell, screen_columns>& a, const std::array<Cell, screen_columns>& b) {
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

}  // namespace

TerminalCodes TerminalCodes::ansi_utf8() {
  TerminalCodes codes;
  codes.clear = "\x1b[H\x1b[2J";
  codes.normal = "\x1b(B\x1b[m";
  codes.bold = "\x1b[1m";
  codes.blink = "\x1b[5m";
  codes.reverse = "\x1b[7m";
  codes.alternate_on = "\x1b(0";
  codes.alternate_off = "\x1b(B";
  codes.cursor_hidden = "\x1b[?25l";
  codes.cursor_shown = "\x1b[?12l\x1b[?25h";
  codes.move = [](int row, int column) {
    char text[32];
    std::snprintf(text, sizeof text, "\x1b[%d;%dH", row + 1, column + 1);
    return std::string(text);
  };
  codes.foreground = [](short colour) { return ansi_colour(true, colour); };
  codes.background = [](short colour) { return ansi_colour(false, colour); };
  for (int code = 0; code < 256; ++code)
    codes.glyphs[code].bytes = code == 0 ? " " : utf8_of(cp437_glyph(static_cast<uint8_t>(code)));
  return codes;
}

Painter::Painter(TerminalCodes codes, terminal_tables::Palette palette)
    : codes_(std::move(codes)), palette_(palette) {}

std::string Painter::start_afresh(int lines, int columns) {
  std::string bytes = codes_.normal + codes_.clear;
  Shown shown;
  shown.lines = lines;
  shown.columns = columns;
  shown.top = (lines - screen_rows) / 2;
  shown.left = (columns - screen_columns) / 2;
  shown.cells.assign(static_cast<std::size_t>(lines) * static_cast<std::size_t>(columns), ShownCell{});
  shown_ = std::move(shown);
  pen_ = Pen{};
  at_.reset();
  return bytes;
}

std::string Painter::paint(const Screen& screen, int lines, int columns) {
  out_.clear();
  const bool fresh =
      !shown_ || !shown_->showing_screen || shown_->lines != lines || shown_->columns != columns;
  if (fresh) out_ = start_afresh(lines, columns);
  Shown& s = *shown_;
  if (s.border != screen.border) paint_surround(screen);
  for (int row = 0; row < screen_rows; ++row)
    if (fresh || !same_cells(s.painted[row], screen.cells[row])) {
      paint_row(screen, row, fresh);
      s.painted[row] = screen.cells[row];
    }
  place_cursor(screen);
  s.showing_screen = true;
  return std::move(out_);
}

std::string Painter::paint_message(std::string_view message, int lines, int columns) {
  out_.clear();
  if (shown_ && !shown_->showing_screen && shown_->lines == lines && shown_->columns == columns) return {};
  out_ = start_afresh(lines, columns);
  // Word-wrapped to the width there is.
  const auto width = static_cast<std::size_t>(std::max(columns, 1));
  for (int row = 0; row < lines && !message.empty(); ++row) {
    std::size_t length = message.size();
    if (length > width) {
      std::size_t space = message.rfind(' ', width);
      length = space == std::string_view::npos || space == 0 ? width : space;
    }
    move_to(row, 0);
    out_.append(message.substr(0, length));
    at_.reset();
    message.remove_prefix(length);
    while (!message.empty() && message.front() == ' ') message.remove_prefix(1);
  }
  if (cursor_shown_ != false) out_ += codes_.cursor_hidden;
  cursor_shown_ = false;
  return std::move(out_);
}

void Painter::paint_surround(const Screen& screen) {
  Shown& s = *shown_;
  s.border = screen.border;
  if (s.lines == screen_rows && s.columns == screen_columns) return;
  const Rendition r =
      palette_.colour ? terminal_tables::rendition(palette_, 7, screen.border & 15, false) : Rendition{};
  const ShownCell blank{' ', r};
  for (int row = 0; row < s.lines; ++row) {
    const bool inside = row >= s.top && row < s.top + screen_rows;
    for (int column = 0; column < s.columns; ++column)
      if (!inside || column < s.left || column >= s.left + screen_columns) put(row, column, blank);
  }
}

Painter::ShownCell Painter::shown_cell(const Cell& cell) const {
  return {cell.ch,
          terminal_tables::rendition(palette_, cell.foreground & 15, cell.background & 7, cell.blink)};
}

// A short run of unchanged cells between two changed ones is written again when that takes
// fewer bytes than moving the cursor over it.
void Painter::paint_row(const Screen& screen, int row, bool all) {
  const Shown& s = *shown_;
  std::array<ShownCell, screen_columns> wanted;
  std::array<bool, screen_columns> changed;
  const std::size_t first = static_cast<std::size_t>(s.top + row) * static_cast<std::size_t>(s.columns) +
                            static_cast<std::size_t>(s.left);
  for (int column = 0; column < screen_columns; ++column) {
    const ShownCell& shown = s.cells[first + static_cast<std::size_t>(column)];
    const Cell& cell = screen.cells[row][column];
    // A cell as it was last painted is shown as it is.
    wanted[column] = all || !(s.painted[row][column] == cell) ? shown_cell(cell) : shown;
    changed[column] = !(shown == wanted[column]);
  }
  for (int column = 0; column < screen_columns; ++column) {
    if (changed[column]) {
      put(s.top + row, s.left + column, wanted[column]);
      continue;
    }
    if (!at_ || *at_ != std::pair{s.top + row, s.left + column} || !pen_) continue;
    int next = column;
    std::size_t rewrite = 0;
    while (next < screen_columns && !changed[next] && wanted[next].rendition == pen_->rendition &&
           codes_.glyphs[wanted[next].code].alternate == pen_->alternate)
      rewrite += codes_.glyphs[wanted[next++].code].bytes.size();
    if (next == screen_columns || !changed[next] || rewrite >= codes_.move(s.top + row, s.left + next).size())
      continue;
    for (; column < next; ++column) rewrite_cell(s.top + row, s.left + column, wanted[column]);
    --column;
  }
}

void Painter::rewrite_cell(int row, int column, const ShownCell& cell) {
  out_ += codes_.glyphs[cell.code].bytes;
  at_ = {row, column + 1};
}

void Painter::put(int row, int column, const ShownCell& cell) {
  Shown& s = *shown_;
  ShownCell& shown = s.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(s.columns) +
                             static_cast<std::size_t>(column)];
  if (shown == cell) return;
  if (codes_.last_cell_scrolls && row == s.lines - 1 && column == s.columns - 1) return;
  const TerminalCodes::Glyph& glyph = codes_.glyphs[cell.code];
  move_to(row, column);
  set_pen(cell.rendition, glyph.alternate);
  out_ += glyph.bytes;
  shown = cell;
  // After the last column the terminal's cursor waits to wrap: its place is not to be trusted.
  if (column + 1 < s.columns)
    at_ = {row, column + 1};
  else
    at_.reset();
}

void Painter::move_to(int row, int column) {
  if (at_ && *at_ == std::pair{row, column}) return;
  out_ += codes_.move(row, column);
  at_ = {row, column};
}

void Painter::set_pen(const Rendition& wanted, bool alternate) {
  if (!pen_ || needs_reset(pen_->rendition, wanted)) {
    out_ += codes_.normal;
    pen_ = Pen{};
  }
  Pen& pen = *pen_;
  if (wanted.bold && !pen.rendition.bold) out_ += codes_.bold;
  if (wanted.blink && !pen.rendition.blink) out_ += codes_.blink;
  if (wanted.reverse && !pen.rendition.reverse) out_ += codes_.reverse;
  if (wanted.foreground != pen.rendition.foreground) out_ += codes_.foreground(wanted.foreground);
  if (wanted.background != pen.rendition.background) out_ += codes_.background(wanted.background);
  if (alternate != pen.alternate) out_ += alternate ? codes_.alternate_on : codes_.alternate_off;
  pen = Pen{wanted, alternate};
}

void Painter::place_cursor(const Screen& screen) {
  if (!screen.cursor_visible) {
    if (cursor_shown_ != false) out_ += codes_.cursor_hidden;
    cursor_shown_ = false;
    return;
  }
  const int row = std::clamp(screen.cursor_row, 1, screen_rows) - 1;
  const int column = std::clamp(screen.cursor_column, 1, screen_columns) - 1;
  move_to(shown_->top + row, shown_->left + column);
  if (cursor_shown_ != true) out_ += codes_.cursor_shown;
  cursor_shown_ = true;
}

}  // namespace zq
