#pragma once
// ZQGUIDE, the help program: the menu of seven topics, the pages of topics 1
// to 6 and the accident-sequence demonstration of topic 7. The space bar at
// the menu hands back to the program that called for help.

#include "dialogue/device_error.h"
#include "dialogue/program.h"
#include "guide/guide_screens.h"

namespace zq::guide {

// How the program's error handler meets each device error.
// The help program writes its error texts over the page on display; running out of memory ends it.
inline constexpr ErrorNumber restart_errors[] = {ErrorNumber::duplicate_definition};
inline constexpr ErrorNumber ending_errors[] = {ErrorNumber::out_of_memory,
                                                ErrorNumber::duplicate_definition};
inline constexpr ErrorPolicy error_policy{
    .restart_errors = restart_errors, .ending_errors = ending_errors, .texts_over_the_page = true};

class GuideProgram : public Program {
 public:
  explicit GuideProgram(Context& context) : Program(context, ProgramId::guide, error_policy) {}
  [[noreturn]] void run() override;

 private:
  void show_menu();
  // Returns the key that chose a topic; the space bar leaves for the caller.
  Key menu_choice();
  void show_pages(const Topic& topic);
  [[noreturn]] void leave_help();
};

}  // namespace zq::guide
