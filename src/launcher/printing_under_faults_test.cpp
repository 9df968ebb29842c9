// Every program that prints, with its printer failing before and during each printed unit and
// mended before the key of the error screen: the paper comes out as without the fault, and the
// work goes on from the screen the fault interrupted.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "crosswind/crosswind_program.h"
#include "field/field_program.h"
#include "meteo/meteo_program.h"
#include "platform/printer/printer_device.h"
#include "projection/projection_program.h"
#include "testing/file_contents.h"
#include "testing/harness.h"
#include "testing/records.h"
#include "track/track_program.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using testing::Harness;
using testing::Outcome;

std::vector<Key> typed(std::string_view keys) { return {keys.begin(), keys.end()}; }

// A program's run that prints: its record, and its keys in steps, each ending with the key after
// which one printed unit comes out (a report, a copy of the screen); then the keys that follow.
struct PrintingRun {
  std::string name;
  std::function<void(SharedRecord&)> prepare;
  std::vector<std::vector<Key>> units;
  std::vector<Key> rest;
  Outcome (*run)(Harness&);
};

template <class P>
Outcome run_program_of(Harness& h) {
  return h.run<P>();
}

const std::vector<PrintingRun>& printing_runs() {
  using dispersion::ReleaseLevel;
  static const std::vector<PrintingRun> runs = {
      {"meteorological report", testing::first_pass, {typed(" y")}, {}, run_program_of<meteo::MeteoProgram>},
      {"Emergency Director report",
       [](SharedRecord& r) {
         testing::projected_result(r, ReleaseLevel::elevated, projection::TitleVariant::default_values);
         r.printer_flag = "";
       },
       {typed(" ")},
       {},
       run_program_of<projection::ProjectionProgram>},
      {"field-data report",
       testing::field_sampling_hand_over,
       {typed("110\r1\rn2\r ")},
       {},
       run_program_of<field::FieldProgram>},
      {"crosswind grid",
       testing::crosswind_after_result,
       {typed("  ")},
       {},
       run_program_of<crosswind::CrosswindProgram>},
      {"plume display",
       [](SharedRecord& r) { testing::plume_display_source(r, ReleaseLevel::ground, Style::colour, true); },
       {typed(" 14:00\r"), {key_f3}, typed("  ")},
       typed("s"),
       run_program_of<track::TrackProgram>},
  };
  return runs;
}

enum class Fault { full, missing_folder, no_permission };

std::string fault_name(Fault fault) {
  switch (fault) {
    case Fault::full:
      return "full";
    case Fault::missing_folder:
      return "missing folder";
    case Fault::no_permission:
      return "no permission";
  }
  return "";
}

// The printer of a run: a file in a folder of its own, which the faults take away or lock, or
// whose file size limit plays the full device.
class FaultyPrinter {
 public:
  explicit FaultyPrinter(Harness& h) : folder_(h.directory / "spool"), file_(folder_ / "printer.prn") {
    fs::create_directory(folder_);
    h.printer = PrinterDevice(file_);
    ::getrlimit(RLIMIT_FSIZE, &no_limit_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FaultyPrinter() {
    mend();
    std::signal(SIGXFSZ, old_handler_);
  }
  FaultyPrinter(const FaultyPrinter&) = delete;
  FaultyPrinter& operator=(const FaultyPrinter&) = delete;

  std::string paper() const { return testing::file_contents(file_); }

  // From now on the printer takes only `room` more bytes, or none.
  void fail(Fault fault, std::size_t room) {
    fault_ = fault;
    switch (fault) {
      case Fault::full: {
        rlimit limit = no_limit_;
        limit.rlim_cur = paper().size() + room;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        break;
      }
      case Fault::missing_folder:
        fs::rename(folder_, away());
        break;
      case Fault::no_permission:
        if (fs::exists(file_)) fs::permissions(file_, fs::perms::owner_read);
        fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
        break;
    }
  }

  void mend() {
    if (!fault_) return;
    ::setrlimit(RLIMIT_FSIZE, &no_limit_);
    if (*fault_ == Fault::missing_folder) fs::rename(away(), folder_);
    if (*fault_ == Fault::no_permission) {
      fs::permissions(folder_, fs::perms::owner_all);
      if (fs::exists(file_)) fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    }
    fault_.reset();
  }

 private:
  fs::path away() const { return folder_.parent_path() / "spool.away"; }

  fs::path folder_;
  fs::path file_;
  rlimit no_limit_{};
  void (*old_handler_)(int) = nullptr;
  std::optional<Fault> fault_;
};

// Where the fault of a case hits: the unit, and how far into it the printer still takes bytes.
struct FaultAt {
  std::size_t unit;
  std::size_t room;
};

// What a run gave: its paper, every screen it showed, how it ended, and where each unit began on
// the paper.
struct Result {
  std::string paper;
  std::vector<Screen> screens;
  Screen last_screen;  // as the run left the console
  Outcome outcome;
  bool script_done;
  std::vector<std::size_t> unit_starts;
};

Result run_with(const PrintingRun& run, std::optional<Fault> fault, FaultAt at) {
  Harness h;
  run.prepare(h.record);
  FaultyPrinter printer(h);
  Result result;
  for (std::size_t u = 0; u < run.units.size(); ++u) {
    const std::vector<Key>& keys = run.units[u];
    for (std::size_t k = 0; k + 1 < keys.size(); ++k) h.keys.press(keys[k]);
    h.keys.then([&] { result.unit_starts.push_back(printer.paper().size()); });
    if (fault && at.unit == u) h.keys.then([&, f = *fault] { printer.fail(f, at.room); });
    h.keys.press(keys.back());
    // The operator sees to the printer, then presses a key on the error screen.
    if (fault && at.unit == u) h.keys.then([&] { printer.mend(); }).press(' ');
  }
  for (Key key : run.rest) h.keys.press(key);
  result.outcome = run.run(h);
  result.paper = printer.paper();
  result.screens = h.keys.screens();
  result.last_screen = h.console.screen();
  result.script_done = h.keys.script_done();
  return result;
}

bool is_printer_error_screen(const Screen& s) {
  constexpr std::string_view check_printer = "C H E C K  P R I N T E R";
  constexpr std::string_view turn_on = "ONCE YOU TURN THE PRINTER ON, PRESS ANY KEY TO CONTINUE.";
  return s.text_under(20, 24, check_printer) == check_printer || s.text_under(22, 10, turn_on) == turn_on;
}

// The screens a terminal would show one after another: a screen shown twice running is one.
std::vector<Screen> in_turn(const std::vector<Screen>& screens) {
  std::vector<Screen> shown;
  for (const Screen& s : screens)
    if (shown.empty() || !(shown.back() == s)) shown.push_back(s);
  return shown;
}

// Where two sequences of screens part, for the message.
std::string first_difference(const std::vector<Screen>& got, const std::vector<Screen>& expected) {
  for (std::size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
    if (i >= got.size() || i >= expected.size())
      return "screen " + std::to_string(i) + " is missing on one side";
    if (got[i] == expected[i]) continue;
    std::string text = "screen " + std::to_string(i) + " differs";
    for (int row = 1; row <= screen_rows; ++row)
      if (got[i].row_text(row) != expected[i].row_text(row))
        text += "\nrow " + std::to_string(row) + ": [" + got[i].row_text(row) + "]\n   not [" +
                expected[i].row_text(row) + "]";
    return text;
  }
  return "";
}

// Where in a unit the printer fails: before it, part way into a line in its middle, and with all
// but the end of its last line taken.
std::vector<std::pair<Fault, std::size_t>> faults_in(std::string_view unit) {
  std::vector<std::size_t> starts{0};
  for (std::size_t end = unit.find("\r\n"); end != std::string_view::npos; end = unit.find("\r\n", end + 2))
    if (end + 2 < unit.size()) starts.push_back(end + 2);
  const std::size_t middle = starts.size() / 2;
  const std::size_t middle_end = middle + 1 < starts.size() ? starts[middle + 1] : unit.size();
  std::vector<std::pair<Fault, std::size_t>> faults = {
      {Fault::full, 0},
      {Fault::missing_folder, 0},
      {Fault::full, starts[middle] + (middle_end - starts[middle]) / 2},
      {Fault::full, unit.size() - 1},
  };
  if (::geteuid() != 0) faults.push_back({Fault::no_permission, 0});  // nothing is locked to root
  return faults;
}

TEST(PrintingUnderFaults, PaperAndScreensAreAsWithoutTheFault) {
  for (const PrintingRun& run : printing_runs()) {
    SCOPED_TRACE(run.name);
    const Result clean = run_with(run, std::nullopt, {});
    ASSERT_TRUE(clean.script_done);
    ASSERT_EQ(clean.unit_starts.size(), run.units.size());
    for (std::size_t u = 0; u < run.units.size(); ++u) {
      const std::size_t start = clean.unit_starts[u];
      const std::size_t end = u + 1 < run.units.size() ? clean.unit_starts[u + 1] : clean.paper.size();
      ASSERT_LT(start, end) << "unit " << u << " printed nothing";
      for (const auto& [fault, room] : faults_in(std::string_view(clean.paper).substr(start, end - start))) {
        SCOPED_TRACE("unit " + std::to_string(u) + ", " + fault_name(fault) + " after " +
                     std::to_string(room) + " of its " + std::to_string(end - start) + " bytes");
        const Result faulty = run_with(run, fault, {u, room});
        EXPECT_EQ(faulty.paper, clean.paper);
        EXPECT_EQ(faulty.outcome.ending, clean.outcome.ending);
        EXPECT_EQ(faulty.outcome.next, clean.outcome.next);
        EXPECT_TRUE(faulty.script_done);
        EXPECT_TRUE(faulty.last_screen == clean.last_screen);

        std::vector<Screen> shown = faulty.screens;
        const auto error = std::find_if(shown.begin(), shown.end(), is_printer_error_screen);
        ASSERT_NE(error, shown.end()) << "the fault was not met";
        const std::size_t at = static_cast<std::size_t>(error - shown.begin());
        shown.erase(error);
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(), is_printer_error_screen), 0);
        // With the key the screen the fault interrupted comes back; without the fault it may
        // have been written on before it was shown.
        if (in_turn(shown) != clean.screens && at < shown.size()) shown.erase(shown.begin() + at);
        const std::string difference = first_difference(in_turn(shown), clean.screens);
        EXPECT_TRUE(difference.empty()) << difference;
      }
    }
  }
}

}  // namespace
}  // namespace zq
