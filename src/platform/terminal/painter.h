#pragma once
// What the terminal backend sends to show a screen: a display buffer of what
// the terminal shows now, cell by cell, and the fewest bytes it takes to change
// that into the next screen. Only the rows that changed since the last screen are
// looked at, and in each only the cells from its first change to its last; only
// the cells that look different are sent, each run of them after the shortest
// cursor move the terminal offers (or the cells between written again, where that
// is shorter), with one combined change of attributes and colours where the look
// changes. The cursor is shown only while a line is typed.

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/terminal_tables.h"
#include "screen/screen.h"

namespace zq {

// The terminal's own control strings (from its terminfo entry) and glyphs.
struct TerminalCodes {
  std::string clear;   // the whole screen blank in the default colours
  std::string normal;  // every attribute off, the default colours, the main character set
  std::string bold, blink, reverse;
  std::string alternate_on, alternate_off;  // the line-drawing character set
  std::string cursor_hidden, cursor_shown;
  std::function<std::string(int row, int column)> move;  // 0-based
  // The shorter moves, each empty where the terminal has none: one step, by n, or to a row
  // or column (0-based). `down` must not return the carriage.
  std::string carriage_return, home, down, up, right, left;
  std::function<std::string(int n)> down_by, up_by, right_by, left_by, to_row, to_column;
  std::function<std::string(short colour)> foreground, background;
  // Writing the bottom-right cell scrolls the screen (automatic margins without the
  // delayed wrap): that cell is then left alone.
  bool last_cell_scrolls = false;
  // After the last column the cursor waits there to wrap (automatic margins with the delayed
  // wrap): a carriage return then takes it to the start of the same row.
  bool wrap_waits = false;
  // `clear` leaves the screen in the pen's background rather than the default one.
  bool clear_uses_background = false;

  // How each code page 437 character is sent: its bytes, and whether in the line-drawing set.
  struct Glyph {
    std::string bytes = "?";
    bool alternate = false;
  };
  std::array<Glyph, 256> glyphs;

  // An ANSI terminal with UTF-8 glyphs: for tests and benchmarks.
  static TerminalCodes ansi_utf8();
};

class Painter {
 public:
  Painter(TerminalCodes codes, terminal_tables::Palette palette);

  // The bytes that make a terminal of `lines` x `columns` (at least 80 x 25) show the
  // screen centred, the rest in the border colour. Nothing when it shows it already.
  std::string paint(const Screen& screen, int lines, int columns);
  // The bytes that show a message in place of a screen (a terminal too small for it).
  std::string paint_message(std::string_view message, int lines, int columns);
  // The terminal's contents are unknown (a resize): the next paint sends everything.
  void forget() { shown_.reset(); }
  // The screen last painted, to be painted again after a forget (nothing before the first): its
  // cells, border and cursor.
  const Screen* painted() const { return painted_ ? &*painted_ : nullptr; }

 private:
  struct ShownCell {
    uint8_t code = ' ';
    terminal_tables::Rendition rendition;
  };
  struct Pen {
    terminal_tables::Rendition rendition;
    bool alternate = false;
  };

  struct Shown;
  struct State;
  void start_afresh(int lines, int columns);
  using Rows = std::bitset<screen_rows>;
  // The rows given, each all of it or the cells that differ from its last painting.
  void paint_changes(const Screen& screen, const Rows& rows, bool all);
  void clear_for(const Screen& screen);
  void clear_in(const terminal_tables::Rendition& look);
  void pen_for(const ShownCell& cell);
  void paint_surround(const Screen& screen);
  void paint_row(const Screen& screen, int row, bool all);
  void put(int row, int column, const ShownCell& cell);
  void rewrite_cell(int row, int column, const ShownCell& cell);
  void move_to(int row, int column);
  // The fewest bytes, as last worked out for the same two places.
  const std::string& shortest_move(int row, int column);
  std::string fewest_bytes_move(int row, int column) const;
  // One axis of the terminal's moves: its steps and counted moves each way, its absolute address.
  struct Axis {
    const std::string& forward;
    const std::string& back;
    const std::function<std::string(int n)>& forward_by;
    const std::function<std::string(int n)>& back_by;
    const std::function<std::string(int n)>& to;
  };
  std::string axis_move(int from, int to, const Axis& axis) const;
  std::string vertical_move(int from, int to) const;
  std::string horizontal_move(int from, int to) const;
  bool looks_same(const ShownCell& a, const ShownCell& b) const;
  // Whether the pen as it is writes the cell as it should look.
  bool pen_shows(const ShownCell& cell) const;
  void set_pen(const terminal_tables::Rendition& rendition, bool alternate);
  void place_cursor(const Screen& screen);
  ShownCell shown_cell(const Cell& cell) const;

  TerminalCodes codes_;
  terminal_tables::Palette palette_;
  std::array<bool, 256> blank_{};  // codes shown as a blank, which shows only its background
  // For each code, the first code the terminal is sent the same for: codes that look the same
  // share it.
  std::array<uint8_t, 256> glyph_shown_{};
  std::string normal_in_main_set_;  // the attributes' part of `normal`, for use outside the line set
  std::string out_;
  // What the terminal shows: its size and every cell.
  struct Shown {
    int lines = 0, columns = 0, top = 0, left = 0;
    std::vector<ShownCell> cells;
    bool showing_screen = false;  // false while a message is shown
    int border = -1;
  };
  std::optional<Shown> shown_;
  // Rows that equal those of the screen last painted need no look.
  std::optional<Screen> painted_;
  // The row being painted: how each of its cells should look, and whether that is not how it
  // looks now. Kept from row to row, to be set up only where a row is looked at.
  struct Row {
    std::array<ShownCell, screen_columns> wanted;
    std::array<bool, screen_columns> changed;
  };
  Row row_;
  struct State {
    Shown shown;
    std::optional<Pen> pen;
    std::optional<std::pair<int, int>> at;
    std::optional<bool> cursor_shown;
  };
  std::optional<Pen> pen_;  // unknown after a fresh start
  // Where the terminal's cursor is, when known; at the column after the last while it waits to wrap.
  std::optional<std::pair<int, int>> at_;
  std::optional<bool> cursor_shown_;
  // The moves of one frame recur in the next (an animation writes the same few cells): the latest
  // are kept, each in the slot its two places choose.
  struct KnownMove {
    std::uint64_t places = 0;
    std::optional<std::string> bytes;
  };
  std::array<KnownMove, 64> known_moves_;
};

}  // namespace zq
