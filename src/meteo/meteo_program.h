#pragma once
// ZQMETEO, the meteorology program: on a first assessment the default
// meteorology, which the operator corrects and confirms on the summary; on a
// recalculation the menu of where to begin again. It hands over to the dose
// projection, or to help on F1.

#include "dialogue/device_error.h"
#include "dialogue/program.h"
#include "meteo/meteo_printout.h"
#include "meteo/summary.h"

namespace zq::meteo {

// How the program's error handler meets each device error.
inline constexpr ErrorNumber restart_errors[] = {ErrorNumber::duplicate_definition};
inline constexpr ErrorPolicy error_policy{.restart_errors = restart_errors, .ending_errors = restart_errors};

class MeteoProgram : public Program {
 public:
  explicit MeteoProgram(Context& context) : Program(context, ProgramId::meteo, error_policy) {}
  [[noreturn]] void run() override;

 private:
  void first_assessment();
  void set_default_meteorology();
  // Returns when the chosen start point leads through the summary.
  void recalculation_menu();
  // The summary as the hub: corrections until the operator confirms.
  [[noreturn]] void meteorology_summary();
  [[noreturn]] void confirm_meteorology();
  void correction_menu();
  void print_report();

  // On while the summary still shows the defaults of a first assessment.
  bool showing_defaults_ = false;
  MeasuredInUse in_use_;
};

}  // namespace zq::meteo
