/*
 * Plays the scripted run to collect its screens, then prices the change from each screen to the
 * next in terminal bytes. The pricing walks the grid row by row, tracking where the terminal would
 * write next. The pen and cursor visibility carry over from call to call, so one LeastBytes must
 * be given the screens in order, beginning with a null predecessor.
 */
#include "bench/scripted_screens.h"

#include <cstdio>
#include <utility>

#include "bench/scripted_run.h"
#include "launcher/launcher.h"
#include "testing/harness.h"

namespace zq::bench {

using terminal_tables::Rendition;

std::vector<Screen> screens_of_the_scripted_run() {
  testing::Harness h{Timing{0}};  // as the terminal's run: every frame is shown
  // All the keys are queued before the first program starts; the steps' prompts play no part here.
  for (const Step& step : scripted_run) h.keys.type(step.keys);
  try {
    run_programs(h.context, ProgramId::start, [](ProgramId) {});
  } catch (const ProgramEnded&) {
  }
  if (!h.keys.script_done()) std::fprintf(stderr, "the scripted run stopped early\n");
  return h.keys.screens();
}

namespace {

// What changing from one rendition to another takes at the least: a code for each part that differs.
std::size_t change_cost(const TerminalCodes& codes, const Rendition& from, const Rendition& to) {
  std::size_t cost = 0;
  // An attribute is switched off only through normal, which clears the others too, so those still
  // wanted are charged again: going from bold and blink to blink alone costs normal plus blink.
  const bool off = (from.bold && !to.bold) || (from.blink && !to.blink) || (from.reverse && !to.reverse);
  if (off) cost += codes.normal.size();
  if (to.bold && (off || !from.bold)) cost += codes.bold.size();
  if (to.blink && (off || !from.blink)) cost += codes.blink.size();
  if (to.reverse && (off || !from.reverse)) cost += codes.reverse.size();
  if (to.foreground != from.foreground)
    cost += to.foreground == terminal_tables::default_colour ? codes.normal.size()
                                                             : codes.foreground(to.foreground).size();
  if (to.background != from.background)
    cost += to.background == terminal_tables::default_colour ? codes.normal.size()
                                                             : codes.background(to.background).size();
  return cost;
}

}  // namespace

Rendition LeastBytes::of(const Cell& c) const {
  return terminal_tables::rendition(palette_, c.foreground & 15, c.background & 7, c.blink);
}

std::size_t LeastBytes::bytes(const Screen* before, const Screen& after) {
  std::size_t cost = 0;
  if (!before) cost += codes_.normal.size() + codes_.clear.size();
  std::pair<int, int> at{-1, -1};
  for (int r = 0; r < screen_rows; ++r)
    for (int c = 0; c < screen_columns; ++c) {
      const Cell& now = after.cells[r][c];
      // A terminal just cleared shows blanks in its default colours.
      const bool same = before ? before->cells[r][c].ch == now.ch && of(before->cells[r][c]) == of(now)
                               : now.ch == ' ' && of(now) == Rendition{};
      if (same) continue;
      // A glyph leaves the cursor one column on, so changes at columns 5, 6 and 7 share one move,
      // while another at 9 needs its own. After column 79 the position is {r, 80}, which matches
      // no cell, so the next row starts with a move.
      if (at != std::pair{r, c}) cost += codes_.move(r, c).size();
      if (of(now) != pen_) cost += change_cost(codes_, pen_, of(now)), pen_ = of(now);
      cost += codes_.glyphs[now.ch].bytes.size();
      at = {r, c + 1};
    }
  if (after.cursor_visible) {
    // The screen counts the cursor from one, the position here from zero.
    std::pair<int, int> wanted{after.cursor_row - 1, after.cursor_column - 1};
    if (at != wanted) cost += codes_.move(wanted.first, wanted.second).size();
    if (!cursor_shown_) cost += codes_.cursor_shown.size();
  } else if (cursor_shown_) {
    cost += codes_.cursor_hidden.size();
  }
  cursor_shown_ = after.cursor_visible;
  return cost;
}

std::size_t least_bytes_of(const std::vector<Screen>& screens) {
  const TerminalCodes codes = TerminalCodes::ansi_utf8();
  const terminal_tables::Palette palette = terminal_tables::Palette::of(true, 256, 65536);
  LeastBytes least(codes, palette);
  std::size_t total = 0;
  for (std::size_t i = 0; i < screens.size(); ++i)
    total += least.bytes(i == 0 ? nullptr : &screens[i - 1], screens[i]);
  return total;
}

}  // namespace zq::bench
