#pragma once
// ZQGUIDE, the help program: the menu of seven topics, the pages of topics 1
// to 6 and the accident-sequence demonstration of topic 7. The space bar at
// the menu hands back to the program that called for help.

#include "dialogue/program.h"
#include "guide/guide_screens.h"

namespace zq::guide {

class GuideProgram : public Program {
 public:
  explicit GuideProgram(Context& context) : Program(context, ProgramId::guide) {}
  [[noreturn]] void run() override;

 private:
  void show_menu();
  // Returns the key that chose a topic; the space bar leaves for the caller.
  Key menu_choice();
  void show_pages(const Topic& topic);
  [[noreturn]] void leave_help();
};

}  // namespace zq::guide
