#pragma once
// ZQSTART, the start-up program: the drive file, the welcome, the date and
// time, the operational notes, the monitor and printer questions, the title
// screen and the hand-over to the meteorology program.

#include <string>

#include "dialogue/device_error.h"
#include "dialogue/program.h"
#include "dialogue/style.h"

namespace zq::start {

// How the program's error handler meets each device error.
// A missing program file is unrecoverable here: the installation is incomplete.
inline constexpr ErrorNumber restart_errors[] = {ErrorNumber::duplicate_definition};
inline constexpr ErrorPolicy error_policy{
    .restart_errors = restart_errors, .ending_errors = restart_errors, .file_not_found_unrecoverable = true};

class StartProgram : public Program {
 public:
  explicit StartProgram(Context& context) : Program(context, ProgramId::start, error_policy) {}
  [[noreturn]] void run() override;

 private:
  void welcome();
  void confirm_date_and_time();
  void enter_date_and_time();
  void enter_date();
  bool enter_time();
  void show_notes();
  void ask_monitor();
  void ask_printer();
  void show_inputs_box();
  void show_title();
  void blink_title_prompt(Style style);

  std::string typed_date_;
  std::string typed_time_;
};

}  // namespace zq::start
