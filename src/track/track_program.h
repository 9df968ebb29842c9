#pragma once
// ZQTRACK, the plume location display: asks when the release started, shows
// where the plume is on a side view and moves it on 5 minutes of plume time
// every 5 seconds or at each F2, prints copies of it at F3, and ends with the
// recalculate-or-stop question.

#include <optional>

#include "dialogue/device_error.h"
#include "dialogue/program.h"
#include "dialogue/style.h"
#include "track/plume.h"
#include "track/track_screens.h"

namespace zq::track {

// How the program's error handler meets each device error.
inline constexpr ErrorNumber restart_errors[] = {ErrorNumber::duplicate_definition};
inline constexpr ErrorPolicy error_policy{.restart_errors = restart_errors, .ending_errors = restart_errors};

class TrackProgram : public Program {
 public:
  explicit TrackProgram(Context& context) : Program(context, ProgramId::track, error_policy) {}
  [[noreturn]] void run() override;

 private:
  void install_keys();
  std::string ask_start_time();  // the accepted text
  void show_display();
  void advance();        // the timer's and F2's
  void leave_display();  // returns once the space bar has been accepted
  void print_heading();
  void print_display_copy();  // F3's
  void print_final_copy();
  [[noreturn]] void closing_question();

  bool printer_present() const;

  Style style_ = style_of(record);
  DisplayView view_;
  Release release_;
  std::optional<DisplayClock> clock_;  // from the first drawing of the display
  bool display_shown_ = false;         // F2, F3 and the timer act only while it is
};

}  // namespace zq::track
