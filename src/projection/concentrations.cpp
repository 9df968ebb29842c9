#include "projection/concentrations.h"

#include <algorithm>

#include "dispersion/concentration.h"
#include "dispersion/stability.h"
#include "frame/device_error.h"
#include "frame/flags.h"

namespace zq::projection {

namespace {

constexpr float evacuation_duration_h = 2.5f;

std::array<float*, 5> concentration_slots(SharedRecord& r) {
  return {&r.conc_0_3mi, &r.conc_1mi, &r.conc_2mi, &r.conc_5mi, &r.conc_10mi};
}

}  // namespace

Computation choose_computation(const SharedRecord& record) {
  if (ground_mode(record)) return Computation::ground;
  if (elevated_mode(record)) return Computation::elevated;
  const auto* accident =
      std::ranges::find(design_basis_accidents, record.accident_id, &DesignBasisAccident::accident_id);
  if (accident != design_basis_accidents.end()) {
    return accident->height == ReleaseHeight::ground ? Computation::ground : Computation::elevated;
  }
  if (field_data(record)) return Computation::field_sampling;
  return Computation::stored;
}

void compute_concentrations(SharedRecord& record, ReleaseHeight height) {
  const bool ground = height == ReleaseHeight::ground;
  const std::optional<ConcentrationTable>& tables = ground ? record.table_a : record.table_b;
  // Only a run that skipped the meteorology program lacks the tables: the lookup cannot be made.
  if (!tables) throw DeviceError{error_number::subscript_out_of_range};
  const ConcentrationTable& table = *tables;
  const int class_index =
      dispersion::class_index(ground ? record.stability_ground : record.stability_elevated);
  const float wind_speed_ms = ground ? record.wind_speed_3m_ms : record.wind_speed_20m_ms;
  if (wind_speed_ms == 0 || record.molecular_weight == 0) throw DeviceError{error_number::division_by_zero};
  const std::array<float*, 5> slots = concentration_slots(record);
  for (int step = 0; step < 5; ++step) {
    *slots[step] = dispersion::concentration_ppm(table, class_index, step, wind_speed_ms,
                                                 record.release_rate_gps, record.molecular_weight);
  }
}

std::array<float, 5> stored_concentrations(const SharedRecord& record) {
  return {record.conc_0_3mi, record.conc_1mi, record.conc_2mi, record.conc_5mi, record.conc_10mi};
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
