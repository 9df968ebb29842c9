#include "platform/printer/printer_setting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/printer/cups/job_title.h"
#include "platform/printer/cups_printer.h"
#include "platform/printer/printer_device.h"
#include "testing/file_contents.h"
#include "testing/golden_reports.h"
#include "testing/harness.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// Given as local time because the expected file name is in local time too.
const RunStart run{testing::local_time(2026, 12, 25, 9, 5), "0123456789abcdef0123456789abcdef"};

TEST(PrinterSetting, ChoosesTheFileTheQueueOrARunFileInADirectory) {
  const fs::path dir = fs::temp_directory_path() / ("zq-setting-" + std::to_string(::getpid()));
  fs::create_directories(dir / "runs");

  EXPECT_NE(dynamic_cast<CupsPrinter*>(printer_from_setting({.cups_queue = ""}, run).get()), nullptr);
  EXPECT_NE(dynamic_cast<CupsPrinter*>(printer_from_setting({.cups_queue = "zq"}, run).get()), nullptr);
  EXPECT_NE(dynamic_cast<PrinterDevice*>(printer_from_setting({}, run).get()), nullptr);

  // A directory: each run its own stream file, named by its start and id.
  EXPECT_EQ(run_stream_name(run), "20261225-090500-0123456789abcdef0123456789abcdef.prn");
  const std::unique_ptr<Printer> in_directory =
      printer_from_setting({.cups_queue = std::nullopt, .file = dir / "runs"}, run);
  EXPECT_EQ(in_directory->destination(), "nothing");
  in_directory->print_line(PrintLine().text("one"));
  const fs::path run_file = dir / "runs" / run_stream_name(run);
  EXPECT_EQ(testing::file_contents(run_file), "one\r\n");
  EXPECT_EQ(in_directory->destination(), run_file.string());
  const RunStart next{run.time + 60, "fedcba9876543210fedcba9876543210"};
  printer_from_setting({.cups_queue = std::nullopt, .file = dir / "runs"}, next)
      ->print_line(PrintLine().text("two"));
  EXPECT_EQ(testing::file_contents(dir / "runs" / run_stream_name(next)), "two\r\n");
  EXPECT_EQ(testing::file_contents(run_file), "one\r\n");

  // A file, named as it is.
  const std::unique_ptr<Printer> file =
      printer_from_setting({.cups_queue = std::nullopt, .file = dir / "printer.prn"}, run);
  file->print_line(PrintLine().text("three"));
  EXPECT_EQ(testing::file_contents(dir / "printer.prn"), "three\r\n");
  fs::remove_all(dir);
}

// Each kind of printed unit against a real scheduler is CupsE2e's; here the heading's edge cases.
TEST(CupsJobTitle, IsTheUnitsHeadingAndTheRunsTime) {
  struct Case {
    std::string unit;
    bool exercise;
    std::string title;
  };
  const Case cases[] = {
      {zqprint::golden::emergency_director_report(), false,
       "EMERGENCY DIRECTOR DOSE CALCULATION INFORMATION FOR ELEVATED RELEASE USING DEFAULT VALUE - run of "
       "2026-12-25 09:05"},
      // A copy of the screen: its lines above the rule, without the date and time.
      {zqprint::golden::field_sampling_copy(), false,
       "FIELD SAMPLING ANALYSIS DATA - run of 2026-12-25 09:05"},
      // An exercise's page begins with the mark, which is no heading.
      {"                           EXERCISE EXERCISE EXERCISE\r\nDate: 12-25-2026\r\n  FIELD  SAMPLING\r\n"
       "  -----\r\n\f\r\n",
       true, "EXERCISE - FIELD SAMPLING - run of 2026-12-25 09:05"},
      // No rule: its first line, words one space apart.
      {"\r\n   FIELD    SAMPLING\r\n  next\r\n\f\r\n", false, "FIELD SAMPLING - run of 2026-12-25 09:05"},
      {"\f\r\n", false, "ZEPHRAX - run of 2026-12-25 09:05"},
  };
  for (const Case& c : cases) EXPECT_EQ(cups_job_title(c.unit, "2026-12-25 09:05", c.exercise), c.title);
}

}  // namespace
}  // namespace zq
