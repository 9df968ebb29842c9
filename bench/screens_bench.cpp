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

#include "bench/scripted_screens.h"

namespace zq::bench {
namespace {

using terminal_tables::Palette;
using terminal_tables::Rendition;

constexpr double budget = 1.3;

std::string first_words(const Screen& s) {
  for (int r = 1; r <= 24; ++r) {
    std::string text = s.row_text(r);
    auto start = std::find_if(text.begin(), text.end(),
                              [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)); });
    if (start == text.end()) continue;
    std::string words(start, text.end());
    while (words.size() > 40 || (!words.empty() && static_cast<unsigned char>(words.back()) >= 0x80))
      words.pop_back();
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
  LeastBytes least(codes, palette);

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
    const double ratio =
        floor == 0 ? (sent == 0 ? 1.0 : 1e9) : static_cast<double>(sent) / static_cast<double>(floor);
    ratios.push_back(ratio);
    if (ratio > worst) worst = ratio, worst_index = i;
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("screens of the scripted run: %zu (every distinct screen and animation frame)\n",
              screens.size());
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
