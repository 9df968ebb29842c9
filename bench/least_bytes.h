#pragma once
// The least bytes any renderer must send to change a terminal from one screen
// to the next, as a terminal emulator reads them from the stream: every cell
// that looks different written as UTF-8, the shortest cursor move the terminal
// offers to reach each run of them (or the cells between written again, where
// the pen shows them as they are), one combined rendition sequence for each
// change of look, and the cursor shown, hidden or placed as the screen after
// has it. A blank shows only its background, so its other colours and
// attributes are free. Clearing the screen first is counted where it is less.
// Apart from the painter on purpose: it is what the
// painter is measured against.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zq::bench {

// Colours are palette indexes, -1 the terminal's default.
struct Look {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const Look&) const = default;
};

struct Seen {
  char32_t ch = U' ';
  Look look;
  bool operator==(const Seen&) const = default;
};

struct Grid {
  int rows = 0, columns = 0;
  std::vector<Seen> cells;  // row by row
  bool cursor_visible = true;
  int cursor_row = 0, cursor_column = 0;  // 0-based
  Look pen;                               // what the terminal writes the next character in

  Grid() = default;
  Grid(int rows_, int columns_)
      : rows(rows_), columns(columns_), cells(static_cast<std::size_t>(rows_ * columns_)) {}
  Seen& at(int row, int column) { return cells[static_cast<std::size_t>(row * columns + column)]; }
  const Seen& at(int row, int column) const {
    return cells[static_cast<std::size_t>(row * columns + column)];
  }
  bool operator==(const Grid&) const = default;
};

// What a terminal offers, from its terminal description: its cursor moves (each empty where
// it has none) and its colour and cursor sequences.
struct TerminalOffer {
  std::function<std::string(int row, int column)> cup;
  std::string cr, home, cud1, cuu1, cuf1, cub1;
  std::function<std::string(int)> cud, cuu, cuf, cub, vpa, hpa;
  std::function<std::string(int)> setaf, setab;
  std::string clear, bold, blink, rev, civis, cnorm;
  bool wrap_waits = false;  // after the last column only a carriage return or a move places the cursor
  bool bce = false;         // clearing leaves the pen's background

  // From the terminal description of `term`; throws std::runtime_error when there is none.
  static TerminalOffer of(const char* term);
};

// The least bytes that change `before` into `after` on that terminal.
std::size_t least_bytes(const TerminalOffer& offer, const Grid& before, const Grid& after);

}  // namespace zq::bench
