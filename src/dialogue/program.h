#pragma once
// A program of the system: a class whose members are its private state. It
// runs from its beginning and never returns normally: it ends by a hand-over
// (HandOver unwinds it and the launcher builds the next program afresh) or by
// ending the run (ProgramEnded).

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "dialogue/closing.h"
#include "dialogue/device_error.h"
#include "dialogue/printer.h"
#include "record/clock.h"
#include "record/handover.h"
#include "record/program_id.h"
#include "record/record.h"
#include "screen/console.h"

namespace zq {

// The run's sound and its assessment log sit above the dialogue: a program reaches them here.
class AssessmentLog;
class Sound;

// What a running program sees of the machine.
struct Context {
  SharedRecord& record;
  Console& console;
  Printer& printer;
  RunClock& clock;
  Sound& sound;
  // Whether a program is installed; a missing one is a file-not-found error at its start.
  std::function<bool(ProgramId)> is_installed;
  // Where each result screen shown is recorded for the review after an incident.
  AssessmentLog& assessments;
};

class Program : private HandOverActions {
 public:
  Program(Context& context, ProgramId id, const ErrorPolicy& errors);
  ~Program() override;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  [[noreturn]] virtual void run() = 0;
  // Runs the program; a DeviceError that escaped its own guards goes to its error handler.
  // Returns when, after the error screen's key, the program is to start again.
  void run_until_error();

 protected:
  // F1 labelled "HELP", F2 to F10 without labels, F1 trapped to the help key.
  void install_help_key();
  // Records this program as the caller and hands over to the help program.
  [[noreturn]] void on_help_key();
  // Hands over to the program `to` by this program's rule list.
  [[noreturn]] void hand_over(ProgramId to);
  // The help program's return to the caller named in the record.
  [[noreturn]] void return_from_help();
  // Evaluates a rule list (handover.h) for the selector and starts the program it names.
  [[noreturn]] void run_rules(const RuleList& rules, std::string_view selector);
  // Ends the program, back to the operating system: the run is over.
  [[noreturn]] void end_program();
  // The recalculate-or-stop screen: R or r marks a recalculation and hands over to the
  // meteorology program; any other key shows the closing screen and ends the run.
  [[noreturn]] void recalculate_or_stop(Style style, const RecalculateOrStop& screen);

  // Printing, with the device-error screens and the retry of the failed line.
  void print_line(const PrintLine& line);
  void print_screen();
  // A copy of the screen on a page of its own: the screen, then a form feed.
  void print_copy_of_screen();

  // The frame some programs draw behind their disk-swap prompt.
  virtual void draw_handover_frame() {}

  Context& context;
  SharedRecord& record;
  Console& console;
  ErrorHandler errors;
  const ProgramId id;

 private:
  void clear_screen() override;
  void draw_frame() override;
  void swap_prompt(std::string_view text) override;
  void space_bar_wait() override;
  // Starts the program file; a missing one is retried after the error screen's key.
  [[noreturn]] void start_program(std::string_view file_name);
};

using ProgramBuilder = std::function<std::unique_ptr<Program>(Context&)>;

// Runs the program that `build` makes until it hands over (HandOver) or ends the run
// (ProgramEnded). A device error that no guard of the program caught shows the program's error
// screen; the failed step is unknown, so after the key the program ends or starts again afresh.
[[noreturn]] void run_program(Context& context, const ProgramBuilder& build);

}  // namespace zq
