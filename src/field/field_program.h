#pragma once
// ZQFIELD, the field-sampling program: from an air-sample or a detector-tube
// reading and the team's distance to a back-calculated release rate, then the
// five concentrations recomputed for the release type, and back to ZQPROJ.
// With the release type already in the record it only recomputes.

#include "dialogue/device_error.h"
#include "dialogue/program.h"
#include "field/field_screens.h"

namespace zq::field {

// How the program's error handler meets each device error.
// A calculation that fails (no table, a division by zero, a result no single holds) restarts the
// program, as a duplicate definition does.
inline constexpr ErrorNumber restart_errors[] = {
    ErrorNumber::out_of_data, ErrorNumber::subscript_out_of_range, ErrorNumber::duplicate_definition,
    ErrorNumber::division_by_zero};
inline constexpr ErrorPolicy error_policy{.restart_errors = restart_errors, .ending_errors = restart_errors};

class FieldProgram : public Program {
 public:
  explicit FieldProgram(Context& context) : Program(context, ProgramId::field, error_policy) {}
  [[noreturn]] void run() override;

 private:
  void recompute();
  [[noreturn]] void hand_back();
  Method method_menu();
  FieldSample air_sample();
  FieldSample tube_survey();
  float read_reading(const NumberQuestion& question);
  float read_distance(const NumberQuestion& question);
  void show_result(const FieldSample& sample);
  void read_release_type();
};

}  // namespace zq::field
