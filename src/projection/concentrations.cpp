/*
 * Decides what the projection computes and which protective action a concentration calls for. The
 * computation is chosen by ordered tests on the record: the first that holds wins, so a later
 * source counts only when the earlier ones are absent.
 */
#include "projection/concentrations.h"

#include "record/flags.h"

namespace zq::projection {

namespace {

constexpr float evacuation_duration_h = 2.5f;

}  // namespace

Computation choose_computation(const SharedRecord& record) {
  if (ground_mode(record)) return Computation::ground;
  if (elevated_mode(record)) return Computation::elevated;
  // An id with no accident, such as "3", gives null and leaves the choice to the field data.
  if (const DesignBasisAccident* accident = accident_for_id(record.accident_id)) {
    return accident->height == ReleaseLevel::ground ? Computation::ground : Computation::elevated;
  }
  if (field_data(record)) return Computation::field_sampling;
  return Computation::stored;
}

ProtectiveAction protective_action(float concentration_ppm, int16_t idlh_ppm, float release_duration_h) {
  if (concentration_ppm < static_cast<float>(idlh_ppm)) return ProtectiveAction::none;
  return release_duration_h < evacuation_duration_h ? ProtectiveAction::shelter : ProtectiveAction::evacuate;
}

std::string_view action_text(ProtectiveAction action) {
  switch (action) {
    case ProtectiveAction::none:
      return "   None  ";
    case ProtectiveAction::shelter:
      return "  Shelter ";
    case ProtectiveAction::evacuate:
      return " Evacuate";
  }
  return {};
}

}  // namespace zq::projection
