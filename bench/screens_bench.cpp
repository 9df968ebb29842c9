// Benchmark 3: the bytes the terminal backend sends for every screen of the
// scripted run (each animation frame included), against the least a renderer
// must send for it: the visible cells that changed, one cursor move per run of
// them, one attribute or colour change per change, the cursor where asked.
// The run is played on the headless backend; its screens are painted in order
// for an xterm-256color terminal of 80 x 25.
//
//   bench_screens            one line per figure
//   bench_screens --check    also fails (exit 1) when a budget is missed by half again

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/scripted_run.h"
#include "frame/platform/painter.h"
#include "launcher/launcher.h"
#include "testing/harness.h"

namespace zq::bench {
namespace {

using terminal_tables::Palette;
using terminal_tables::Rendition;

constexpr double budget = 1.3;

std::vector<Screen> screens_of_the_scripted_run() {
  testing::Harness h;
  for (const Step& step : scripted_run) h.keys.type(step.keys);
  try {
    run_programs(h.context, ProgramId::start, [](ProgramId) {});
  } catch (const ProgramEnded&) {
  }
  if (!h.keys.script_done()) std::fprintf(stderr, "the scripted run stopped early\n");
  return h.keys.screens();
}

// What changing from one rendition to another takes at the least: a code for each part that differs.
std::size_t change_cost(const TerminalCodes& codes, const Rendition& from, const Rendition& to) {
  std::size_t cost = 0;
  const bool off = (from.bold && !to.bold) || (from.blink && !to.blink) || (from.reverse && !to.reverse);
  if (off) cost += codes.normal.size();
  if (to.bold && (off || !from.bold)) cost += codes.bold.size();
  if (to.blink && (off || !from.blink)) cost += codes.blink.size();
  if (to.reverse && (off || !from.reverse)) cost += codes.reverse.size();
  if (to.foreground != from.foreground)
    cost += to.foreground == terminal_tables::default_colour ? codes.normal.size() : codes.foreground(to.foreground).size();
  if (to.background != from.background)
    cost += to.background == terminal_tables::default_colour ? codes.normal.size() : codes.background(to.background).size();
  return cost;
}

struct Least {
  const TerminalCodes& codes;
  const Palette& palette;
  Rendition pen;
  bool cursor_shown = true;  // as a terminal starts

  Rendition of(const Cell& c) const {
    return terminal_tables::rendition(palette, c.foreground & 15, c.background & 7, c.blink);
  }
  std::size_t bytes(const Screen* before, const Screen& after) {
    std::size_t cost = 0;
    Screen blank;
    for (auto& row : blank.cells) row.fill(Cell{' ', 7, 0, false});
    if (!before) cost += codes.normal.size() + codes.clear.size();
    std::pair<int, int> at{-1, -1};
    for (int r = 0; r < screen_rows; ++r)
      for (int c = 0; c < screen_columns; ++c) {
        const Cell& now = after.cells[r][c];
        const bool was_default_blank = !before;
        bool same = was_default_blank ? now.ch == ' ' && of(now) == Rendition{}
                                      : before->cells[r][c].ch == now.ch && of(before->cells[r][c]) == of(now);
        if (same) continue;
        if (at != std::pair{r, c}) cost += codes.move(r, c).size();
        if (of(now) != pen) cost += change_cost(codes, pen, of(now)), pen = of(now);
        cost += codes.glyphs[now.ch].bytes.size();
        at = {r, c + 1};
      }
    if (after.cursor_visible) {
      std::pair<int, int> wanted{after.cursor_row - 1, after.cursor_column - 1};
      if (at != wanted) cost += codes.move(wanted.first, wanted.second).size();
      if (!cursor_shown) cost += codes.cursor_shown.size();
    } else if (cursor_shown) {
      cost += codes.cursor_hidden.size();
    }
    cursor_shown = after.cursor_visible;
    return cost;
  }
};

std::string first_words(const Screen& s) {
  for (int r = 1; r <= 24; ++r) {
    std::string text = s.row_text(r);
    auto start = std::find_if(text.begin(), text.end(), [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)); });
    if (start == text.end()) continue;
    std::string words(start, text.end());
    while (words.size() > 40 || (!words.empty() && static_cast<unsigned char>(words.back()) >= 0x80)) words.pop_back();
    return words;
  }
  return "(blank)";
}

}  // namespace
}  // namespace zq::bench

int main(int argc, char** argv) {
  using namespace zq;
  using namespace zq::bench;
  const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
  const std::vector<Screen> screens = screens_of_the_scripted_run();
  const TerminalCodes codes = TerminalCodes::ansi_utf8();
  const Palette palette = Palette::of(true, 256, 65536);
  Painter painter(codes, palette);
  Least least{codes, palette};

  std::size_t total_sent = 0, total_least = 0, unchanged_sent = 0;
  double worst = 0;
  std::size_t worst_index = 0;
  std::vector<double> ratios;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const std::size_t sent = painter.paint(screens[i], screen_rows, screen_columns).size();
    const std::size_t floor = least.bytes(i == 0 ? nullptr : &screens[i - 1], screens[i]);
    unchanged_sent += painter.paint(screens[i], screen_rows, screen_columns).size();  // the same screen again
    total_sent += sent;
    total_least += floor;
    const double ratio = floor == 0 ? (sent == 0 ? 1.0 : 1e9) : static_cast<double>(sent) / static_cast<double>(floor);
    ratios.push_back(ratio);
    if (ratio > worst) worst = ratio, worst_index = i;
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("screens of the scripted run: %zu (every distinct screen and animation frame)\n", screens.size());
  std::printf("bytes per screen / least, worst: %.3f (screen %zu: \"%s\"), budget %.1f\n", worst, worst_index,
              first_words(screens[worst_index]).c_str(), budget);
  std::printf("bytes per screen / least, median: %.3f\n", ratios[ratios.size() / 2]);
  std::printf("bytes of the whole run: %zu, least %zu, ratio %.3f\n", total_sent, total_least,
              static_cast<double>(total_sent) / static_cast<double>(total_least));
  std::printf("bytes for an unchanged screen: %zu, budget 0\n", unchanged_sent);
  if (!check) return 0;
  const bool missed = worst > budget * 1.5 || unchanged_sent != 0;
  if (missed) std::printf("FAILED: a screen's bytes miss their budget by more than half again\n");
  return missed ? 1 : 0;
}
