#pragma once
// ZQFIELD, the field-sampling program: from an air-sample or a detector-tube
// reading and the team's distance to a back-calculated release rate, then the
// five concentrations recomputed for the release type, and back to ZQPROJ.
// With the release type already in the record it only recomputes.

#include "dialogue/program.h"
#include "field/field_screens.h"

namespace zq::field {

class FieldProgram : public Program {
 public:
  explicit FieldProgram(Context& context) : Program(context, ProgramId::field) {}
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
