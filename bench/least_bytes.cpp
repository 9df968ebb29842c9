/*
 * Counts the bytes of a terminal update without building the stream. TerminalOffer::of reads the
 * terminal description into strings and functions, so the rest needs no knowledge of capabilities.
 * least_by_cells walks the screen row by row, carrying the cursor and pen a terminal would have,
 * and prices each differing cell through shortest_move and change_of_look. least_bytes runs that
 * walk from the screen as it stands and from cleared ones, and keeps the smallest sum.
 */
#include "bench/least_bytes.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>
// The terminal description's names for its own values, which the screens here share.
#undef columns
#undef cursor_visible

namespace zq::bench {

namespace {

std::string string_of(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr returns null for a string the terminal lacks and -1 for a name that is no string
  // capability; both become empty, so callers test one thing.
  return value && value != reinterpret_cast<const char*>(-1) ? value : "";
}

std::function<std::string(int)> with_one(const char* name) {
  std::string format = string_of(name);
  // An empty function, not one that returns an empty string: ways() tests it and would otherwise
  // count a missing move as free.
  if (format.empty()) return {};
  return [format](int n) {
    const char* text = tiparm(format.c_str(), n);
    return std::string(text ? text : "");
  };
}

std::size_t utf8_length(char32_t ch) { return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4; }

bool blank(const Seen& cell) { return cell.ch == U' '; }

// Whether the two look the same: a blank shows its background, or its foreground when reversed.
bool shows_same(const Seen& a, const Seen& b) {
  if (a.ch != b.ch) return false;
  if (!blank(a)) return a.look == b.look;
  // The background is compared for reversed blanks too, so two that differ in it alone count as
  // different. Bold and blink never count on a blank.
  return a.look.reverse == b.look.reverse && a.look.background == b.look.background &&
         (!a.look.reverse || a.look.foreground == b.look.foreground);
}

// The cell's own character is put in the pen's look, so that only the looks decide and the blank
// rule applies here as well.
bool pen_shows(const Look& pen, const Seen& cell) { return shows_same(Seen{cell.ch, pen}, cell); }

// True for what the offered sequences can't undo one by one: an attribute going off, or a colour
// going back to the default. Foreground 6 to 3 needs no reset, 6 to -1 does.
bool needs_reset(const Look& pen, const Look& want) {
  return (pen.bold && !want.bold) || (pen.blink && !want.blink) || (pen.reverse && !want.reverse) ||
         (want.foreground < 0 && pen.foreground >= 0) || (want.background < 0 && pen.background >= 0);
}

struct LookChange {
  std::size_t bytes;
  Look pen;
};

// One combined rendition sequence from `pen` to what shows the cell; a blank asks only for its colour.
LookChange change_of_look(const TerminalOffer& offer, const Look& pen, const Seen& cell) {
  Look want = cell.look;
  if (blank(cell)) {
    // The pen's free parts stay as they are, so no bytes go on them. If a reset is needed even so,
    // they are gone anyway and stay at the default rather than being paid for again.
    Look kept = pen;
    kept.background = want.background;
    kept.reverse = want.reverse;
    if (want.reverse) kept.foreground = want.foreground;
    want = needs_reset(pen, kept)
               ? Look{want.reverse ? want.foreground : -1, want.background, false, false, want.reverse}
               : kept;
  }
  const bool reset = needs_reset(pen, want);
  // A reset drops everything, so all that is wanted is then compared with the default look and
  // sent again.
  const Look from = reset ? Look{} : pen;
  std::vector<std::string> parameters;
  std::size_t apart = 0;  // sequences that are no rendition sequence go out whole
  auto add = [&](const std::string& sequence) {
    if (sequence.size() >= 3 && sequence.starts_with("\x1b[") && sequence.back() == 'm')
      parameters.push_back(sequence.substr(2, sequence.size() - 3));
    else
      apart += sequence.size();
  };
  if (reset) parameters.push_back("0");
  if (want.bold && !from.bold) add(offer.bold);
  if (want.blink && !from.blink) add(offer.blink);
  if (want.reverse && !from.reverse) add(offer.rev);
  // -1 is never passed to setaf or setab: leaving a colour for the default forces the reset, after
  // which both sides are -1.
  if (want.foreground != from.foreground) add(offer.setaf(want.foreground));
  if (want.background != from.background) add(offer.setab(want.background));
  std::size_t bytes = apart;
  if (parameters.size() == 1 && reset) {
    bytes += 3;  // ESC [ m
  } else if (!parameters.empty()) {
    // ESC, [ and m, and a semicolon between parameters: "36" and "44" cost 3 + 1 + 4 = 8, against
    // 10 as two sequences.
    bytes += 3 + parameters.size() - 1;
    for (const std::string& p : parameters) bytes += p.size();
  }
  // The pen returned can differ from the cell's look where a blank left parts of it free, so the
  // caller must carry on with this one.
  return {bytes, want};
}

// The costs of the ways along one axis from `from` to `to`: single steps, a counted move, an address.
void ways(std::vector<std::size_t>& out, std::size_t before, int from, int to, const std::string& forward,
          const std::string& back, const std::function<std::string(int)>& forward_by,
          const std::function<std::string(int)>& back_by, const std::function<std::string(int)>& address) {
  if (from == to) {
    // Nothing to move, but what came before still counts: a carriage return to column 0 costs just
    // itself.
    out.push_back(before);
    return;
  }
  const int n = std::abs(to - from);
  const std::string& step = to > from ? forward : back;
  const auto& by = to > from ? forward_by : back_by;
  if (!step.empty()) out.push_back(before + step.size() * static_cast<std::size_t>(n));
  if (by) out.push_back(before + by(n).size());
  if (address) out.push_back(before + address(to).size());
}

constexpr int unknown = -1;

std::size_t shortest_move(const TerminalOffer& offer, int from_row, int from_column, bool waiting, int row,
                          int column) {
  std::size_t best = offer.cup(row, column).size();
  if (row == 0 && column == 0 && !offer.home.empty()) best = std::min(best, offer.home.size());
  // Without a known position only the absolute moves hold.
  if (from_row == unknown) return best;
  std::vector<std::size_t> vertical, horizontal;
  ways(vertical, 0, from_row, row, offer.cud1, offer.cuu1, offer.cud, offer.cuu, offer.vpa);
  // While a wrap is pending, moves counted from the current column are left out; the carriage
  // return below gives a column to start from.
  if (!waiting)
    ways(horizontal, 0, from_column, column, offer.cuf1, offer.cub1, offer.cuf, offer.cub, offer.hpa);
  if (!offer.cr.empty())
    ways(horizontal, offer.cr.size(), 0, column, offer.cuf1, offer.cub1, offer.cuf, offer.cub, offer.hpa);
  // Each axis is free to use its own kind of move. From 0,0 to 1,4 on xterm a line feed and ESC[5G
  // make 5 bytes, where ESC[2;5H takes 6.
  for (std::size_t v : vertical)
    for (std::size_t h : horizontal) best = std::min(best, v + h);
  return best;
}

}  // namespace

TerminalOffer TerminalOffer::of(const char* term) {
  int error = 0;
  // With a place for the error, setupterm returns on failure instead of printing a message and
  // ending the process.
  if (setupterm(term, -1, &error) != OK)
    throw std::runtime_error(std::string("no terminal description of ") + term);
  TerminalOffer offer;
  offer.cup = [format = string_of("cup")](int row, int column) {
    const char* text = tiparm(format.c_str(), row, column);
    return std::string(text ? text : "");
  };
  offer.cr = string_of("cr");
  offer.home = string_of("home");
  offer.cud1 = string_of("cud1");
  offer.cuu1 = string_of("cuu1");
  offer.cuf1 = string_of("cuf1");
  offer.cub1 = string_of("cub1");
  offer.cud = with_one("cud");
  offer.cuu = with_one("cuu");
  offer.cuf = with_one("cuf");
  offer.cub = with_one("cub");
  offer.vpa = with_one("vpa");
  offer.hpa = with_one("hpa");
  offer.setaf = with_one("setaf");
  offer.setab = with_one("setab");
  offer.clear = string_of("clear");
  offer.bold = string_of("bold");
  offer.blink = string_of("blink");
  offer.rev = string_of("rev");
  offer.civis = string_of("civis");
  offer.cnorm = string_of("cnorm");
  // Both are needed: the terminal wraps by itself, and holds the wrap back until the next
  // character. tigetflag gives -1 for a name that is no flag, hence the test for above 0.
  offer.wrap_waits = tigetflag("am") > 0 && tigetflag("xenl") > 0;
  offer.bce = tigetflag("bce") > 0;
  return offer;
}

namespace {

// Cell by cell from `before`.
std::size_t least_by_cells(const TerminalOffer& offer, const Grid& before, const Grid& after) {
  std::size_t bytes = 0;
  Look pen = before.pen;
  int at_row = before.cursor_row, at_column = before.cursor_column;
  bool waiting = false;
  for (int row = 0; row < after.rows; ++row)
    for (int column = 0; column < after.columns; ++column) {
      const Seen& cell = after.at(row, column);
      // Cursor and pen stay where they were, so a gap is paid for only when a later cell differs.
      if (shows_same(before.at(row, column), cell)) continue;
      if (at_row != row || at_column != column || waiting) {
        std::size_t move = shortest_move(offer, at_row, at_column, waiting, row, column);
        // Or the unchanged cells up to it written again, where the pen shows them as they are.
        if (at_row == row && !waiting && at_column < column) {
          std::size_t again = 0;
          // Ends once rewriting is no cheaper; a cell the pen can't show sets the cost to that of
          // the move, which ends it too. A one-cell gap costs 1 byte this way.
          for (int c = at_column; c < column && again < move; ++c)
            again = pen_shows(pen, after.at(row, c)) ? again + utf8_length(after.at(row, c).ch) : move;
          move = std::min(move, again);
        }
        bytes += move;
      }
      if (!pen_shows(pen, cell)) {
        const LookChange change = change_of_look(offer, pen, cell);
        bytes += change.bytes;
        pen = change.pen;
      }
      bytes += utf8_length(cell.ch);
      at_row = row;
      at_column = column + 1;
      waiting = false;
      if (at_column == after.columns) {
        waiting = offer.wrap_waits;
        // The cursor's place after the last column is not relied on, so the next move must be
        // absolute.
        if (!waiting) at_row = unknown;
      }
    }
  // Where the cursor ends matters only when it is shown; a hidden one is left where the last write
  // put it.
  if (after.cursor_visible) {
    if (!before.cursor_visible) bytes += offer.cnorm.size();
    if (at_row != after.cursor_row || at_column != after.cursor_column || waiting)
      bytes += shortest_move(offer, at_row, at_column, waiting, after.cursor_row, after.cursor_column);
  } else if (before.cursor_visible) {
    bytes += offer.civis.size();
  }
  return bytes;
}

}  // namespace

// Both grids must have the same size, with at least one cell: `before` is indexed by the rows and
// columns of `after`, and the first cell is read for its background.
std::size_t least_bytes(const TerminalOffer& offer, const Grid& before, const Grid& after) {
  std::size_t least = least_by_cells(offer, before, after);
  if (offer.clear.empty()) return least;
  // Or the screen cleared first, in the pen's background or in that of the first cell after
  // (where the terminal clears in the pen's background; otherwise in the default one).
  for (int background : {before.pen.background, after.at(0, 0).look.background}) {
    if (!offer.bce) background = -1;
    // A new grid has its cursor at 0,0, which is where clearing leaves it.
    Grid cleared(after.rows, after.columns);
    cleared.cursor_visible = before.cursor_visible;
    cleared.pen = before.pen;
    std::size_t bytes = offer.clear.size();
    // Asking for an unreversed blank buys only the background, and ends a reversed pen where there
    // is one.
    const Seen blank_cell{U' ', Look{-1, background}};
    if (!pen_shows(before.pen, blank_cell)) {
      const LookChange change = change_of_look(offer, before.pen, blank_cell);
      bytes += change.bytes;
      cleared.pen = change.pen;
    }
    for (Seen& cell : cleared.cells) cell.look = cleared.pen;
    // The clear and any colour change before it are paid first, then whatever still differs from
    // the cleared screen.
    least = std::min(least, bytes + least_by_cells(offer, cleared, after));
  }
  return least;
}

}  // namespace zq::bench
