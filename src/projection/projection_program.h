#pragma once
// ZQPROJ, the dose-projection program: from the way the source strength is
// found, through the chemical and release questions, to the projected
// concentrations with their protective actions, the Emergency Director report
// and the choice of what comes next.

#include <string_view>

#include "accidents/chemicals.h"
#include "accidents/design_basis.h"
#include "dialogue/device_error.h"
#include "dialogue/placed_text.h"
#include "dialogue/program.h"
#include "dialogue/style.h"
#include "dispersion/release_level.h"
#include "projection/release_rates.h"
#include "projection/source_screens.h"

namespace zq::projection {

// How the program's error handler meets each device error.
// A calculation that fails (no table, a division by zero, a result no single holds) restarts the
// program, as a duplicate definition does.
inline constexpr ErrorNumber restart_errors[] = {
    ErrorNumber::out_of_data, ErrorNumber::subscript_out_of_range, ErrorNumber::duplicate_definition,
    ErrorNumber::division_by_zero};
inline constexpr ErrorPolicy error_policy{.restart_errors = restart_errors, .ending_errors = restart_errors};

using dispersion::ReleaseLevel;

// Where a run of ZQPROJ begins.
enum class Entry {
  field_sampling,     // new meteorology for a field-sampling source: straight back to ZQFIELD
  elevated_result,    // ZQFIELD has computed the concentrations of an elevated release
  ground_result,      // ... of a ground release
  method_menu,        // without the section introduction
  same_source,        // the concentration step with the source of the previous run
  design_basis_menu,  // the same meteorology for a design-basis accident
  introduction,       // the section introduction unless the run returns from help, then the method menu
};

// Decided from what the recalculation menu, ZQFIELD or the help program left in the record.
Entry entry_for(const SharedRecord& record);

class ProjectionProgram : public Program {
 public:
  explicit ProjectionProgram(Context& context)
      : Program(context, ProgramId::projection, error_policy), style_(style_of(context.record)) {}
  [[noreturn]] void run() override;

 private:
  // The flow from screen to screen (projection_program.cpp); the screens are free functions.
  [[noreturn]] void method_menu();
  void field_sampling_question();  // returns when there is no field data yet
  [[noreturn]] void concentration_step();
  // The separate rule by which this program starts the field-sampling program.
  [[noreturn]] void hand_over_to_field_sampling();

  // Finding the source strength (screens in source_screens.h)
  [[noreturn]] void design_basis_menu();
  [[noreturn]] void default_value_screen(const DesignBasisAccident& accident);
  [[noreturn]] void chemical_menu();
  [[noreturn]] void tank_rupture_question();
  [[noreturn]] void line_size_menu(LineState state);  // then the duration
  [[noreturn]] void manual_input_form();
  [[noreturn]] void liquid_spill_note();

  // The result (screen in result_screens.h; the report in projection_printout.cpp, beside its lines)
  [[noreturn]] void show_result(ReleaseLevel height);
  void print_report(ReleaseLevel height);

  // What comes after (projection_program.cpp): the off-centerline grid, the plume display, or the
  // recalculate-or-stop screen
  [[noreturn]] void after_result_questions();

  const Style style_;
  // The built-in chemical the chemical menu chose; nullptr for one typed in on the manual-input form.
  const Chemical* chemical_ = nullptr;
  // The operator has field-sampling data: once the chemical is known ZQFIELD takes over.
  bool field_pending_ = false;
};

}  // namespace zq::projection
