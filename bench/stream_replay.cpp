#include "bench/stream_replay.h"

#include <vterm.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace zq::bench {

// On return the sizes add up to exactly stream_size, which the replays rely on when they slice the
// stream. With marks totalling 90 for a stream of 100, a last write of 10 is added at the time of
// the final mark.
std::vector<Write> read_write_marks(const std::filesystem::path& file, std::size_t stream_size) {
  std::ifstream in(file);
  std::vector<Write> writes;
  std::size_t total = 0;
  Write write{};
  while (in >> write.nanoseconds >> write.bytes) {
    writes.push_back(write);
    total += write.bytes;
  }
  // The terminal library's last move of the cursor, as it gives the terminal back, goes out
  // through the C library's own buffer, unmarked: the rest of the stream is one more write.
  if (total < stream_size && !writes.empty())
    writes.push_back({writes.back().nanoseconds, stream_size - total});
  if (total > stream_size || writes.empty())
    throw std::runtime_error("the program's writes (" + std::to_string(total) +
                             " bytes) are not the stream the terminal got (" + std::to_string(stream_size) +
                             " bytes)");
  return writes;
}

struct ReplayCallbacks {
  static int settermprop(VTermProp prop, VTermValue* value, void* user) {
    auto* replay = static_cast<Replay*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) replay->alternate_screen_ = value->boolean;
    if (prop == VTERM_PROP_CURSORVISIBLE) replay->cursor_visible_ = value->boolean;
    return 1;
  }
};

namespace {

const VTermScreenCallbacks callbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = ReplayCallbacks::settermprop,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

// Gives -1 for the terminal's default colour and the palette index for an indexed one; 1000 lies
// outside the palette, so it equals neither.
int colour_index(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : 1000;  // the programs send no RGB colours
}

}  // namespace

Replay::Replay(int rows, int columns) : vterm_(vterm_new(rows, columns)), rows_(rows), columns_(columns) {
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_enable_altscreen(screen_, 1);
  // The callbacks go in before the reset, so that the properties the reset sets reach this object.
  // The emulator keeps the pointer to it, so a Replay must stay at its address while the emulator
  // lives.
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_reset(screen_, 1);
}

Replay::~Replay() { vterm_free(vterm_); }

void Replay::feed(std::string_view bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }

Grid Replay::grid() const {
  Grid grid(rows_, columns_);
  for (int row = 0; row < rows_; ++row)
    for (int column = 0; column < columns_; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
      // A cell never written holds no character and is read as a space, so it compares equal to a
      // written space of the same rendition. Only the first code point of a cell is kept.
      grid.at(row, column) = {cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]),
                              {colour_index(cell.fg, true), colour_index(cell.bg, false),
                               cell.attrs.bold != 0, cell.attrs.blink != 0, cell.attrs.reverse != 0}};
    }
  VTermState* state = vterm_obtain_state(vterm_);
  VTermPos cursor{};
  vterm_state_get_cursorpos(state, &cursor);
  grid.cursor_row = cursor.row;
  grid.cursor_column = cursor.col;
  grid.cursor_visible = cursor_visible_;
  VTermValue value{};
  // The pen is what the next glyph would be drawn with, which need not match any cell, so it is
  // asked of the state layer rather than the screen.
  vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &value);
  grid.pen.bold = value.boolean;
  vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &value);
  grid.pen.blink = value.boolean;
  vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &value);
  grid.pen.reverse = value.boolean;
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
  grid.pen.foreground = colour_index(value.color, true);
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
  grid.pen.background = colour_index(value.color, false);
  return grid;
}

StreamBytes least_of_every_write(const TerminalOffer& offer, std::string_view stream,
                                 const std::vector<Write>& writes, int rows, int columns) {
  Replay replay(rows, columns);
  StreamBytes figures;
  figures.sent = stream.size();
  Grid shown = replay.grid();
  std::size_t offset = 0, sent = 0;
  for (const Write& write : writes) {
    const bool was_alternate = replay.alternate_screen();
    replay.feed(stream.substr(offset, write.bytes));
    offset += write.bytes;
    // Entering and leaving the alternate screen is the terminal's set-up, not a screen.
    if (!was_alternate || !replay.alternate_screen()) {
      shown = replay.grid();
      continue;
    }
    sent += write.bytes;
    Grid now = replay.grid();
    if (now == shown) {
      if (figures.each.empty()) sent = 0;  // the terminal library's set-up, before any screen
      continue;
    }
    const std::size_t least = least_bytes(offer, shown, now);
    figures.least += least;
    ++figures.screens;
    figures.each.push_back({sent, least});
    sent = 0;
    shown = std::move(now);
  }
  return figures;
}

StreamBytes least_at_display_rate(const TerminalOffer& offer, std::string_view stream,
                                  const std::vector<Write>& writes, int rows, int columns, std::int64_t from,
                                  std::int64_t to) {
  constexpr std::int64_t frame = 1'000'000'000 / 60;
  Replay replay(rows, columns);
  std::size_t offset = 0, next = 0;
  // Leaving the alternate screen during the animation gives the terminal back: that write and
  // what follows on the main screen are no frame, and the display keeps the last screen before it.
  bool animating = false, given_back = false;
  Grid latest = replay.grid();
  // Feeds the writes stamped up to the given time and returns their bytes; the next call resumes
  // where this one stopped.
  auto feed_until = [&](std::int64_t time) {
    std::size_t fed = 0;
    for (; !given_back && next < writes.size() && writes[next].nanoseconds <= time; ++next) {
      replay.feed(stream.substr(offset, writes[next].bytes));
      offset += writes[next].bytes;
      // Before the animation starts the main screen is expected, so only a departure after that
      // counts. The write that leaves is neither added to the bytes nor copied into the latest
      // screen.
      given_back = animating && !replay.alternate_screen();
      if (given_back) break;
      fed += writes[next].bytes;
      latest = replay.grid();
    }
    return fed;
  };
  // Everything up to the start only brings the emulator to the opening screen; its bytes are not
  // counted.
  feed_until(from);
  animating = true;
  StreamBytes figures;
  Grid shown = latest;
  // Writes within one frame merge into a single change. For a span of 40 ms the frames fall at
  // about 16.7 and 33.3 ms, and the third, due at 50, is cut to 40 so that nothing later is fed.
  for (std::int64_t time = from + frame;; time += frame) {
    figures.sent += feed_until(std::min(time, to));
    if (!(latest == shown)) {
      figures.least += least_bytes(offer, shown, latest);
      ++figures.screens;
      shown = latest;
    }
    // The test comes after the comparison so that the last, possibly shortened, frame is still
    // counted.
    if (time >= to || given_back) break;
  }
  return figures;
}

}  // namespace zq::bench
