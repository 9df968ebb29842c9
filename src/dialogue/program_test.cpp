#include "dialogue/program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dialogue/placed_text.h"
#include "testing/file_contents.h"
#include "testing/harness.h"

namespace zq {
namespace {

// A duplicate definition restarts and ends a test program, as in most programs.
constexpr ErrorNumber restart_errors[] = {ErrorNumber::duplicate_definition};
constexpr ErrorPolicy test_policy{.restart_errors = restart_errors, .ending_errors = restart_errors};

using testing::Ending;
using testing::Harness;

// A program that sets up the help key and a timer and then waits.
class WaitingProgram : public Program {
 public:
  explicit WaitingProgram(Context& c) : Program(c, ProgramId::track, test_policy) {}
  [[noreturn]] void run() override {
    install_help_key();
    console.start_timer(5.0, [this] { console.write_at(1, 1, "TICK"); });
    for (;;) console.read_key();
  }
};

// The next program runs on the same console: F1 and the timer must not call the ended one.
TEST(Program, ItsTrapsAndTimerEndWithIt) {
  Harness h;
  h.keys.press(key_tick);
  EXPECT_EQ(h.run<WaitingProgram>().ending, Ending::script_ran_out);
  EXPECT_EQ(h.text_at(1, 1, 4), "TICK");
  h.console.clear_screen();
  h.keys.press(key_tick).press(key_f1);
  EXPECT_EQ(h.console.read_key(), key_f1);
  EXPECT_EQ(h.text_at(1, 1, 4), "    ");
  EXPECT_EQ(h.record.caller_module, "");
}

// A program that says so and hands over without waiting.
class HandingOverAtOnce : public Program {
 public:
  explicit HandingOverAtOnce(Context& c) : Program(c, ProgramId::projection, test_policy) {}
  [[noreturn]] void run() override {
    console.write_at(19, 23, "    `PLEASE WAIT'  ");
    hand_over(ProgramId::track);
  }
};

TEST(Program, WhatItWroteBeforeAHandOverIsShown) {
  Harness h;
  h.record.disk_arrangement = "3";
  EXPECT_EQ(h.run<HandingOverAtOnce>().ending, Ending::hand_over);
  EXPECT_TRUE(h.keys.ever_showed(19, 23, "    `PLEASE WAIT'  "));
}

// A program that prints outside any guard of its own; its first start finds the printer failing.
class UnguardedPrinting : public Program {
 public:
  UnguardedPrinting(Context& c, int start, ErrorNumber error)
      : Program(c, ProgramId::meteo, test_policy), start_(start), error_(error) {}
  [[noreturn]] void run() override {
    console.clear_screen();
    console.write_at(1, 1, "REPORT");
    if (start_ == 1) throw DeviceError{error_};
    end_program();
  }

 private:
  int start_;
  ErrorNumber error_;
};

TEST(Program, AnErrorThatEscapedItsGuardsGoesToItsErrorHandler) {
  struct Case {
    ErrorNumber error;
    int starts;  // the program starts again unless the error ends it
    PlacedText shown;
  };
  const Case cases[] = {
      {ErrorNumber::out_of_paper, 2, {22, 10, "ONCE YOU TURN THE PRINTER ON, PRESS ANY KEY TO CONTINUE."}},
      {ErrorNumber::duplicate_definition, 1, {22, 23, "R E S T A R T  P R O G R A M"}},
  };
  for (const Case& c : cases) {
    Harness h;
    int starts = 0;
    h.keys.press(' ');
    auto build = [&](Context& context) {
      return std::make_unique<UnguardedPrinting>(context, ++starts, c.error);
    };
    EXPECT_THROW(run_program(h.context, build), ProgramEnded) << static_cast<int>(c.error);
    EXPECT_EQ(starts, c.starts) << static_cast<int>(c.error);
    EXPECT_TRUE(h.keys.ever_showed(c.shown.row, c.shown.column, c.shown.text)) << static_cast<int>(c.error);
    EXPECT_TRUE(h.keys.script_done()) << static_cast<int>(c.error);
  }
}

// A program that copies its screen to a printer that answers only once the operator has seen to it.
class CopyingProgram : public Program {
 public:
  CopyingProgram(Context& c, std::function<void()> see_to_printer)
      : Program(c, ProgramId::track, test_policy), see_to_printer_(std::move(see_to_printer)) {}
  [[noreturn]] void run() override {
    console.clear_screen();
    console.write_at(1, 1, "REPORT");
    console.write_at(24, 1, "LAST ROW");
    console.trap_key(function_key(5), see_to_printer_);
    print_screen();
    end_program();
  }

 private:
  std::function<void()> see_to_printer_;
};

// The copy is the screen as it stood when it was asked for, not the error screen shown meanwhile.
TEST(Program, AScreenCopyRetriedAfterAPrinterErrorIsStillTheScreenCopied) {
  Harness h;
  const std::filesystem::path folder = h.directory / "spooler";
  h.printer = PrinterDevice(folder / "printer.prn");
  h.keys.press(function_key(5)).press(' ');
  EXPECT_THROW(run_program(h.context,
                           [&](Context& c) {
                             return std::make_unique<CopyingProgram>(
                                 c, [&] { std::filesystem::create_directory(folder); });
                           }),
               ProgramEnded);
  EXPECT_TRUE(h.keys.ever_showed(20, 24, "C H E C K  P R I N T E R"));
  const std::string blank_row = std::string(80, ' ') + "\r\n";
  std::string expected = "REPORT" + std::string(74, ' ') + "\r\n";
  for (int row = 2; row <= 23; ++row) expected += blank_row;
  expected += "LAST ROW" + std::string(72, ' ') + "\r\n" + blank_row;
  EXPECT_EQ(testing::file_contents(folder / "printer.prn"), expected);
}

}  // namespace
}  // namespace zq
