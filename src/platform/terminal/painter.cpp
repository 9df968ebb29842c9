#include "platform/terminal/painter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <type_traits>

#include "text/cp437.h"

namespace zq {

using terminal_tables::default_colour;
using terminal_tables::Rendition;

namespace {

// A control sequence with one number.
std::string sgr(const char* format, int value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string ansi_colour(bool foreground, short colour) {
  // Colours 0 to 7 have codes of their own, 8 to 15 the bright ones, and the rest go by number:
  // foreground 12 gives "\x1b[94m", foreground 100 gives "\x1b[38;5;100m".
  if (colour < 8) return sgr(foreground ? "\x1b[3%dm" : "\x1b[4%dm", colour);
  if (colour < 16) return sgr(foreground ? "\x1b[9%dm" : "\x1b[10%dm", colour - 8);
  return sgr(foreground ? "\x1b[38;5;%dm" : "\x1b[48;5;%dm", colour);
}

// The parameters of a select-graphic-rendition sequence ("0" for "\x1b[m"), or nothing for any other code.
std::optional<std::string_view> sgr_parameters(std::string_view code) {
  if (code.size() < 3 || !code.starts_with("\x1b[") || code.back() != 'm') return std::nullopt;
  std::string_view parameters = code.substr(2, code.size() - 3);
  // Any other character, such as the "?" of a private mode, means that the parameters cannot be
  // joined with others.
  if (parameters.find_first_not_of("0123456789;") != std::string_view::npos) return std::nullopt;
  return parameters.empty() ? "0" : parameters;
}

// The codes one after another, each run of two or more rendition sequences sent as one.
void append_combined(std::string& out, const std::vector<std::string_view>& codes) {
  // "\x1b[1m" and "\x1b[34m" take 9 bytes apart and 7 as "\x1b[1;34m".
  std::string parameters;
  std::string_view only;  // the run's code while it has one
  int run = 0;
  auto end_run = [&] {
    // A lone code is sent as it came, so "\x1b[m" does not grow into "\x1b[0m".
    if (run == 1) out += only;
    if (run > 1) out.append("\x1b[").append(parameters).append("m");
    parameters.clear();
    run = 0;
  };
  for (std::string_view code : codes) {
    if (auto more = sgr_parameters(code)) {
      if (run++ > 0) parameters += ';';
      parameters += *more;
      only = code;
    } else {
      // The run is written out before the other code, which keeps the codes in their order.
      end_run();
      out += code;
    }
  }
  end_run();
}

std::string repeated(const std::string& step, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += step;
  return out;
}

// Going from `now` to `wanted` needs everything switched off first.
bool needs_reset(const Rendition& now, const Rendition& wanted) {
  // Attributes and colours are only ever added one by one; taking one away is done with `normal`,
  // which drops them all.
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
  codes.carriage_return = "\r";
  codes.home = "\x1b[H";
  codes.down = "\n";
  codes.up = "\x1b[A";
  codes.right = "\x1b[C";
  codes.left = "\b";
  codes.down_by = [](int n) { return sgr("\x1b[%dB", n); };
  codes.up_by = [](int n) { return sgr("\x1b[%dA", n); };
  codes.right_by = [](int n) { return sgr("\x1b[%dC", n); };
  codes.left_by = [](int n) { return sgr("\x1b[%dD", n); };
  codes.to_row = [](int n) { return sgr("\x1b[%dd", n + 1); };
  codes.to_column = [](int n) { return sgr("\x1b[%dG", n + 1); };
  codes.wrap_waits = true;
  codes.clear_uses_background = true;
  codes.foreground = [](short colour) { return ansi_colour(true, colour); };
  codes.background = [](short colour) { return ansi_colour(false, colour); };
  for (int code = 0; code < 256; ++code)
    codes.glyphs[code].bytes =
        code == 0 ? " " : terminal_tables::utf8_of(cp437_glyph(static_cast<uint8_t>(code)));
  return codes;
}

Painter::Painter(TerminalCodes codes, terminal_tables::Palette palette)
    : codes_(std::move(codes)), palette_(palette), normal_in_main_set_(codes_.normal) {
  // The first code of each glyph found through a table of the glyphs met so far, open-addressed
  // by their bytes: comparing each with every earlier one would cost some 30 000 comparisons at
  // every start, a tree of them an allocation each.
  constexpr std::size_t slots = 512;  // twice the codes: short probes
  std::array<int, slots> first_with;
  first_with.fill(-1);
  const auto same_glyph = [this](int a, int b) {
    return codes_.glyphs[a].bytes == codes_.glyphs[b].bytes &&
           codes_.glyphs[a].alternate == codes_.glyphs[b].alternate;
  };
  for (int code = 0; code < 256; ++code) {
    const auto& glyph = codes_.glyphs[code];
    blank_[code] = glyph.bytes == " ";
    std::size_t slot = std::hash<std::string_view>{}(glyph.bytes) % slots;
    while (first_with[slot] >= 0 && !same_glyph(first_with[slot], code)) slot = (slot + 1) % slots;
    if (first_with[slot] < 0) first_with[slot] = code;
    glyph_shown_[code] = static_cast<uint8_t>(first_with[slot]);
  }
  // `normal` also selects the main character set: where that is known to be in use already,
  // its attributes' part alone is sent.
  const std::string& main_set = codes_.alternate_off;
  if (!main_set.empty() && normal_in_main_set_.starts_with(main_set))
    normal_in_main_set_.erase(0, main_set.size());
  else if (!main_set.empty() && normal_in_main_set_.ends_with(main_set))
    normal_in_main_set_.erase(normal_in_main_set_.size() - main_set.size());
}

void Painter::start_afresh(int lines, int columns) {
  out_ = codes_.normal;
  Shown shown;
  shown.lines = lines;
  shown.columns = columns;
  shown.top = (lines - screen_rows) / 2;
  shown.left = (columns - screen_columns) / 2;
  shown.cells.assign(static_cast<std::size_t>(lines) * static_cast<std::size_t>(columns), ShownCell{});
  shown_ = std::move(shown);
  pen_ = Pen{};
  at_.reset();
  known_moves_ = {};  // a move to the last column may depend on the width
}

std::string Painter::paint(const Screen& screen, int lines, int columns) {
  out_.clear();
  const bool fresh =
      !shown_ || !shown_->showing_screen || shown_->lines != lines || shown_->columns != columns;
  if (fresh) {
    start_afresh(lines, columns);
    clear_for(screen);
    paint_changes(screen, Rows().set(), true);
    return std::move(out_);
  }
  Rows changed;
  for (int row = 0; row < screen_rows; ++row)
    changed[row] = !same_cells(painted_->cells[row], screen.cells[row]);
  // Where much has changed, clearing the screen first may take fewer bytes: both are worked out.
  // Only where the screen fills the terminal: a clear would take the border around it too.
  const bool may_clear = !codes_.clear.empty() && changed.count() >= screen_rows / 3 &&
                         shown_->lines == screen_rows && shown_->columns == screen_columns;
  if (!may_clear) {
    paint_changes(screen, changed, false);
    return std::move(out_);
  }
  State before{*shown_, pen_, at_, cursor_shown_};
  paint_changes(screen, changed, false);
  std::string by_cells = std::move(out_);
  State by_cells_state{*shown_, pen_, at_, cursor_shown_};
  shown_ = std::move(before.shown);
  pen_ = before.pen;
  at_ = before.at;
  cursor_shown_ = before.cursor_shown;
  out_.clear();
  clear_for(screen);
  paint_changes(screen, Rows().set(), true);
  if (out_.size() < by_cells.size()) return std::move(out_);
  shown_ = std::move(by_cells_state.shown);
  pen_ = by_cells_state.pen;
  at_ = by_cells_state.at;
  cursor_shown_ = by_cells_state.cursor_shown;
  return by_cells;
}

void Painter::paint_changes(const Screen& screen, const Rows& rows, bool all) {
  Shown& s = *shown_;
  if (s.border != screen.border) paint_surround(screen);
  if (!painted_) painted_.emplace();
  for (int row = 0; row < screen_rows; ++row)
    if (rows[row]) {
      paint_row(screen, row, all);
      painted_->cells[row] = screen.cells[row];
    }
  place_cursor(screen);
  painted_->border = screen.border;
  painted_->cursor_visible = screen.cursor_visible;
  painted_->cursor_row = screen.cursor_row;
  painted_->cursor_column = screen.cursor_column;
  s.showing_screen = true;
}

// The screen cleared for the screen to be painted, in the background of its first cell.
void Painter::clear_for(const Screen& screen) { clear_in(shown_cell(screen.cells[0][0]).rendition); }

// The screen cleared, in the look's background where the terminal clears in the pen's background;
// the cursor then is at the top left.
void Painter::clear_in(const Rendition& look) {
  Rendition cleared;
  if (codes_.clear_uses_background) {
    pen_for(ShownCell{' ', look});
    cleared = pen_->rendition;
  }
  out_ += codes_.clear;
  for (ShownCell& cell : shown_->cells) cell = ShownCell{' ', cleared};
  at_ = {0, 0};
}

std::string Painter::paint_message(std::string_view message, int lines, int columns) {
  out_.clear();
  if (shown_ && !shown_->showing_screen && shown_->lines == lines && shown_->columns == columns) return {};
  start_afresh(lines, columns);
  clear_in(Rendition{});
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
  // Recorded even when there is no surround to paint, so the comparison in `paint_changes` holds
  // until the border changes again.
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
// fewer bytes than moving the cursor over it. Only the cells from the first to the last that differ
// from the row's last painting can look different: the rest of the row is not looked at, but for
// the cells from the cursor to the first, which may be written again.
void Painter::paint_row(const Screen& screen, int row, bool all) {
  const Shown& s = *shown_;
  const auto& cells = screen.cells[row];
  int begin = 0, end = screen_columns;
  if (!all) {
    const auto& painted = painted_->cells[row];
    while (begin < end && painted[begin] == cells[begin]) ++begin;
    while (end > begin && painted[end - 1] == cells[end - 1]) --end;
    if (at_ && at_->first == s.top + row && at_->second >= s.left)
      begin = std::min(begin, at_->second - s.left);
  }
  auto& [wanted, changed] = row_;
  const std::size_t first = static_cast<std::size_t>(s.top + row) * static_cast<std::size_t>(s.columns) +
                            static_cast<std::size_t>(s.left);
  for (int column = begin; column < end; ++column) {
    const ShownCell& shown = s.cells[first + static_cast<std::size_t>(column)];
    // A cell as it was last painted is shown as it is.
    const bool repainted = all || !(painted_->cells[row][column] == cells[column]);
    wanted[column] = repainted ? shown_cell(cells[column]) : shown;
    changed[column] = repainted && !looks_same(shown, wanted[column]);
  }
  for (int column = begin; column < end; ++column) {
    if (changed[column]) {
      put(s.top + row, s.left + column, wanted[column]);
      continue;
    }
    if (!at_ || *at_ != std::pair{s.top + row, s.left + column} || !pen_) continue;
    const auto next_change = std::find(changed.begin() + column, changed.begin() + end, true);
    if (next_change == changed.begin() + end) continue;
    const int next = static_cast<int>(next_change - changed.begin());
    // The cells between are looked at only as far as the move over them is long.
    const std::size_t move = shortest_move(s.top + row, s.left + next).size();
    std::size_t rewrite = 0;
    int written = column;
    while (written < next && rewrite < move && pen_shows(wanted[written]))
      rewrite += codes_.glyphs[wanted[written++].code].bytes.size();
    if (written < next || rewrite >= move) continue;
    for (; column < next; ++column) rewrite_cell(s.top + row, s.left + column, wanted[column]);
    --column;
  }
}

void Painter::rewrite_cell(int row, int column, const ShownCell& cell) {
  out_ += codes_.glyphs[cell.code].bytes;
  // A changed cell follows in the same row, so the cursor cannot have reached the terminal's edge
  // here.
  at_ = {row, column + 1};
}

bool Painter::looks_same(const ShownCell& a, const ShownCell& b) const {
  if (glyph_shown_[a.code] != glyph_shown_[b.code]) return false;
  if (!blank_[a.code]) return a.rendition == b.rendition;
  // A blank shows its background alone, or its foreground when reversed.
  const Rendition &x = a.rendition, &y = b.rendition;
  return x.reverse == y.reverse && x.background == y.background &&
         (!x.reverse || x.foreground == y.foreground);
}

bool Painter::pen_shows(const ShownCell& cell) const {
  if (!pen_) return false;
  // The character set does not matter for a blank, nor does a foreground that is not seen.
  if (blank_[cell.code]) return looks_same(ShownCell{cell.code, pen_->rendition}, cell);
  return pen_->rendition == cell.rendition && codes_.glyphs[cell.code].alternate == pen_->alternate;
}

void Painter::pen_for(const ShownCell& cell) {
  if (pen_shows(cell)) return;
  // A visible glyph needs its rendition in full, and an unknown pen has nothing to build on.
  if (!blank_[cell.code] || !pen_) {
    set_pen(cell.rendition, codes_.glyphs[cell.code].alternate);
    return;
  }
  // A blank (in either character set) needs only the colour it shows changed.
  Rendition blank = pen_->rendition;
  // Starting from the pen's own rendition keeps what a blank does not show. A bold pen on
  // background 4 that needs a blank on background 1 sends only "\x1b[41m" and stays bold.
  blank.background = cell.rendition.background;
  blank.reverse = cell.rendition.reverse;
  if (blank.reverse) blank.foreground = cell.rendition.foreground;
  // If something must be switched off after all, the reset drops everything, so only what the
  // blank shows is asked for again.
  if (needs_reset(pen_->rendition, blank))
    blank = Rendition{.reverse = cell.rendition.reverse,
                      .foreground = blank.reverse ? cell.rendition.foreground : default_colour,
                      .background = cell.rendition.background};
  set_pen(blank, pen_->alternate);
}

void Painter::put(int row, int column, const ShownCell& cell) {
  Shown& s = *shown_;
  ShownCell& shown = s.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(s.columns) +
                             static_cast<std::size_t>(column)];
  if (looks_same(shown, cell)) return;
  // Writing this cell would scroll the terminal. It is left as it is, and so is its record.
  if (codes_.last_cell_scrolls && row == s.lines - 1 && column == s.columns - 1) return;
  const TerminalCodes::Glyph& glyph = codes_.glyphs[cell.code];
  move_to(row, column);
  pen_for(cell);
  out_ += glyph.bytes;
  // The pen's rendition is recorded, not the cell's: for a blank they can differ, and the pen's is
  // what the terminal now holds.
  shown = {cell.code, pen_->rendition};
  // In the last column the place becomes one past the edge when the wrap waits, a value that
  // `shortest_move` treats apart.
  if (column + 1 < s.columns)
    at_ = {row, column + 1};
  else if (codes_.wrap_waits)
    at_ = {row, s.columns};
  else
    at_.reset();  // the terminal's cursor may have wrapped or not: its place is not to be trusted
}

void Painter::move_to(int row, int column) {
  if (at_ && *at_ == std::pair{row, column}) return;
  out_ += shortest_move(row, column);
  at_ = {row, column};
}

// Steps of at most this many bytes are worth repeating rather than counting.
constexpr std::size_t longest_repeat = 12;

// The shortest way along one axis: an absolute address, a counted move or the step repeated.
std::string Painter::axis_move(int from, int to, const Axis& axis) const {
  // Empty means no move is needed, but further down it can also mean that the terminal offers
  // none. Callers tell the two apart by comparing the places themselves.
  if (from == to) return "";
  const int n = std::abs(to - from);
  const std::string& step = to > from ? axis.forward : axis.back;
  const auto& by = to > from ? axis.forward_by : axis.back_by;
  std::string best = axis.to ? axis.to(to) : "";
  auto consider = [&](std::string candidate) {
    if (!candidate.empty() && (best.empty() || candidate.size() < best.size())) best = std::move(candidate);
  };
  if (by) consider(by(n));
  // Two rows down are 2 bytes as line feeds and 4 as "\x1b[2B". The limit allows a one-byte step
  // 12 times and a three-byte step 4 times.
  if (!step.empty() && step.size() * static_cast<std::size_t>(n) <= longest_repeat)
    consider(repeated(step, n));
  return best;
}

std::string Painter::vertical_move(int from, int to) const {
  return axis_move(from, to, {codes_.down, codes_.up, codes_.down_by, codes_.up_by, codes_.to_row});
}

std::string Painter::horizontal_move(int from, int to) const {
  return axis_move(from, to, {codes_.right, codes_.left, codes_.right_by, codes_.left_by, codes_.to_column});
}

const std::string& Painter::shortest_move(int row, int column) {
  const auto place = [](int r, int c) {
    return static_cast<std::uint64_t>(r) << 16 | static_cast<std::uint64_t>(c);
  };
  const std::uint64_t places = (at_ ? place(at_->first + 1, at_->second + 1) : 0) << 32 | place(row, column);
  // The top six bits of the places times the golden ratio's fraction: one of the 64 slots.
  KnownMove& known = known_moves_[(places * 0x9E3779B97F4A7C15U) >> 58];
  if (!known.bytes || known.places != places) {
    known.places = places;
    known.bytes = fewest_bytes_move(row, column);
  }
  return *known.bytes;
}

// The fewest bytes the terminal offers to take the cursor from where it is to the place: an
// absolute move, or a vertical and a horizontal part, the latter perhaps after a carriage return.
std::string Painter::fewest_bytes_move(int row, int column) const {
  std::string best = codes_.move(row, column);
  auto consider = [&](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (row == 0 && column == 0 && !codes_.home.empty()) consider(codes_.home);
  if (!at_) return best;
  const auto [from_row, from_column] = *at_;
  const std::string vertical = vertical_move(from_row, row);
  if (from_row != row && vertical.empty()) return best;
  auto both = [&](const std::string& horizontal) {
    if (column == 0 || !horizontal.empty()) consider(codes_.carriage_return + vertical + horizontal);
  };
  if (!codes_.carriage_return.empty()) both(horizontal_move(0, column));
  // While the cursor waits to wrap only a carriage return places it surely.
  if (from_column >= shown_->columns) return best;
  const std::string horizontal = horizontal_move(from_column, column);
  if (from_column == column || !horizontal.empty()) consider(vertical + horizontal);
  return best;
}

void Painter::set_pen(const Rendition& wanted, bool alternate) {
  std::vector<std::string_view> codes;
  if (!pen_ || needs_reset(pen_->rendition, wanted)) {
    // The shorter form is used only when the main set is known to be in use; an unknown or
    // alternate pen needs the whole of `normal`.
    codes.push_back(pen_ && !pen_->alternate ? normal_in_main_set_ : codes_.normal);
    // From here on the pen is compared as a plain one, so the attributes still wanted are switched
    // on again below.
    pen_ = Pen{};
  }
  Pen& pen = *pen_;
  if (wanted.bold && !pen.rendition.bold) codes.push_back(codes_.bold);
  if (wanted.blink && !pen.rendition.blink) codes.push_back(codes_.blink);
  if (wanted.reverse && !pen.rendition.reverse) codes.push_back(codes_.reverse);
  // `codes` holds views, so the colour strings need names that live until `append_combined` has
  // copied them.
  std::string foreground, background;
  if (wanted.foreground != pen.rendition.foreground)
    codes.push_back(foreground = codes_.foreground(wanted.foreground));
  if (wanted.background != pen.rendition.background)
    codes.push_back(background = codes_.background(wanted.background));
  if (alternate != pen.alternate) codes.push_back(alternate ? codes_.alternate_on : codes_.alternate_off);
  append_combined(out_, codes);
  pen = Pen{wanted, alternate};
}

void Painter::place_cursor(const Screen& screen) {
  // A hidden cursor is not moved, which saves the bytes of a move nobody sees.
  if (!screen.cursor_visible) {
    if (cursor_shown_ != false) out_ += codes_.cursor_hidden;
    cursor_shown_ = false;
    return;
  }
  // The screen counts its cursor from 1. A place outside is drawn to the nearest edge, so 0 and 1
  // both give index 0.
  const int row = std::clamp(screen.cursor_row, 1, screen_rows) - 1;
  const int column = std::clamp(screen.cursor_column, 1, screen_columns) - 1;
  move_to(shown_->top + row, shown_->left + column);
  if (cursor_shown_ != true) out_ += codes_.cursor_shown;
  cursor_shown_ = true;
}

}  // namespace zq
