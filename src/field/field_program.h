#pragma once
// ZQFIELD, the field-sampling program: from an air-sample or a detector-tube
// reading and the team's distance to a back-calculated release rate, then the
// five concentrations recomputed for the release type, and back to ZQPROJ.
// With the release type already in the record it only recomputes.

#include "field/field_screens.h"
#include "frame/program.h"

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
  float read_reading(const PlacedText& question, const NumberEntry& entry, const Refusal& refusal);
  float read_distance(const NumberEntry& entry);
  void duration_question();
  float read_duration();
  void show_result(const FieldSample& sample);
  void read_release_type();
  void print_result(const ResultLayout& layout);

  // A key from `accepted`; others are refused.
  Key ask_key(const PlacedText& prompt, std::string_view accepted, const Refusal& refusal);
  float read_number(const NumberEntry& entry);
};

}  // namespace zq::field
