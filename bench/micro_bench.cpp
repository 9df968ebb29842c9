// Micro-benchmarks of the number formatter, the concentration step and a
// present of the terminal backend's painter after a one-cell change, so that a
// slow change shows. With --check, also fails (exit 1) when a one-cell present
// costs more than its budget, a tenth of a whole-screen present, by half again.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "dispersion/concentration.h"
#include "dispersion/concentration_tables.h"
#include "platform/terminal/painter.h"
#include "text/format.h"

namespace zq::bench {
namespace {

void NumberFormatter(benchmark::State& state) {
  // The value grows through many magnitudes and starts again above 1e9, so the time is not that of
  // one length or exponent.
  float value = 0.000123f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(format_using("##.##^^^^", value));
    benchmark::DoNotOptimize(number_text(value));
    value *= 1.7f;
    if (value > 1e9f) value = 0.000123f;
  }
}
BENCHMARK(NumberFormatter);

void ConcentrationStep(benchmark::State& state) {
  // The tables and inputs are set up once, outside the timed loop, so only the step itself is
  // measured.
  SharedRecord record;
  dispersion::load_tables(record);
  record.wind_speed_20m_ms = 4 * 0.447f;
  record.stability_elevated = "  C/SLIGHTLY UNSTABLE";
  record.release_rate_gps = 42272.2f;
  record.molecular_weight = 20.01f;
  for (auto _ : state) {
    dispersion::compute_concentrations(record, dispersion::ReleaseLevel::elevated);
    benchmark::DoNotOptimize(record.conc[4]);
  }
}
BENCHMARK(ConcentrationStep);

// Built before the timed loop, so that the first paint of the filled screen is not counted.
struct PaintedScreen {
  Painter painter{TerminalCodes::ansi_utf8(), terminal_tables::Palette::of(true, 256, 65536)};
  Screen screen;
  PaintedScreen() {
    for (auto& row : screen.cells) row.fill(Cell{'.', 6, 1, false});
    painter.paint(screen, screen_rows, screen_columns);
  }
};

void PresentOneCell(benchmark::State& state) {
  PaintedScreen p;
  bool on = false;
  for (auto _ : state) {
    // The character alternates, so each paint finds the cell different from the one before; a
    // constant would leave nothing to send after the first.
    p.screen.at(17, 48).ch = (on = !on) ? '+' : '*';
    benchmark::DoNotOptimize(p.painter.paint(p.screen, screen_rows, screen_columns));
  }
}
BENCHMARK(PresentOneCell);

void PresentWholeScreen(benchmark::State& state) {
  PaintedScreen p;
  bool on = false;
  for (auto _ : state) {
    // Filling the cells is inside the timed loop, so it is part of the whole-screen time.
    const uint8_t ch = (on = !on) ? '+' : '*';
    for (auto& row : p.screen.cells)
      for (Cell& cell : row) cell.ch = ch;
    benchmark::DoNotOptimize(p.painter.paint(p.screen, screen_rows, screen_columns));
  }
}
BENCHMARK(PresentWholeScreen);

// Keeps each benchmark's time per iteration for the check.
class Recorder : public benchmark::ConsoleReporter {
 public:
  Recorder() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    // A name reported again replaces its earlier time. The value is in the benchmark's own unit,
    // nanoseconds by default.
    for (const Run& run : runs) nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nanoseconds;
};

}  // namespace
}  // namespace zq::bench

int main(int argc, char** argv) {
  bool check = false;
  // The flag is taken out before the library parses the rest. The last argument moves into its
  // place and the index steps back so that it is looked at too: with "--check" and a filter, the
  // filter becomes argument 1 and argc falls from 3 to 2.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--check") == 0) check = true, argv[i] = argv[argc - 1], --argc, --i;
  benchmark::Initialize(&argc, argv);
  zq::bench::Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  const double one = recorder.nanoseconds["PresentOneCell"];
  const double whole = recorder.nanoseconds["PresentWholeScreen"];
  // A benchmark left out by a filter reads as 0 from the map; there is then no ratio, and the exit
  // is 0 even with --check.
  if (one <= 0 || whole <= 0) return 0;
  const double ratio = one / whole;
  constexpr double budget = 0.1;
  std::printf("one-cell present / whole-screen present: %.4f (%.0f ns / %.0f ns), budget %.2f\n", ratio, one,
              whole, budget);
  // The limit is 0.15, so a ratio of 0.12 is over the printed budget but still passes.
  if (check && ratio > budget * 1.5) {
    std::printf("FAILED: a one-cell present misses its budget by more than half again\n");
    return 1;
  }
  return 0;
}
