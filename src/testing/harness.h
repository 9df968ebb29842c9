#pragma once
// A program under test: the headless console, a fresh shared record, a
// printer file of its own and a fixed clock. Runs a program until it hands
// over, ends the run, or its key script runs out.

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "dialogue/program.h"
#include "log/assessment_log.h"
#include "platform/headless/headless.h"
#include "platform/printer/printer_device.h"
#include "platform/sound/silent_output.h"
#include "testing/temporary_directory.h"

namespace zq::testing {

enum class Ending { hand_over, program_ended, script_ran_out };

struct Outcome {
  Ending ending;
  std::optional<ProgramId> next;  // the program handed over to
};

// The moment a date and time stand for in the local time zone.
std::time_t local_time(int year, int month, int day, int hour, int minute);

// 06-15-1994 14:15:00 in the local time zone, whatever the real clock says.
std::time_t fixed_now();

class Harness {
 public:
  // Script time at scale 1 unless told: pauses take their lengths, at most a screen a display frame.
  explicit Harness(Timing timing = Timing{1.0});

  template <class P>
  Outcome run() {
    try {
      run_program(context, [](Context& c) { return std::make_unique<P>(c); });
    } catch (const HandOver& handover) {
      return {Ending::hand_over, handover.next};
    } catch (const ProgramEnded&) {
      return {Ending::program_ended, std::nullopt};
    } catch (const ScriptExhausted&) {
      return {Ending::script_ran_out, std::nullopt};
    }
  }

  std::string row(int r) const { return console.screen().row_text(r); }
  std::string text_at(int r, int c, int length) const { return console.screen().text_at(r, c, length); }
  std::string text_under(int r, int c, std::string_view expected) const {
    return console.screen().text_under(r, c, expected);
  }
  const Cell& cell(int r, int c) const { return console.screen().at(r, c); }
  // Everything sent to the printer so far.
  std::string printed() const;

  HeadlessBackend keys;
  Console console;
  SharedRecord record;
  const TemporaryDirectory temporary_directory{"zephrax-test"};
  const std::filesystem::path directory = temporary_directory.path();
  PrinterDevice printer;
  RunClock clock{0, fixed_now};
  SilentSound sound;
  std::set<ProgramId> installed{std::begin(all_programs), std::end(all_programs)};
  AssessmentLog assessments{directory / "assessments.jsonl"};
  Context context{record,     console, printer,
                  clock,      sound,   [this](ProgramId p) { return installed.contains(p); },
                  assessments};
};

}  // namespace zq::testing
