#pragma once
// The four design-basis accidents of the facility's safety analysis, each with
// fixed default values for the chemical, the release rate and the duration.

#include <array>
#include <string_view>

#include "accidents/chemicals.h"
#include "dispersion/release_level.h"
#include "record/flags.h"
#include "record/record.h"

namespace zq {

struct DesignBasisAccident {
  char menu_key;
  std::string_view accident_id;  // menu key "3" is accident "4", key "4" is "5"
  std::string_view name;         // as on the menu and in the assessment log
  dispersion::ReleaseLevel height;
  ChemicalChoice chemical;
  float release_rate_gps;    // the lb/sec of the default screen times 454.54, as stored
  float release_duration_h;  // the screen's minutes, rounded to three decimals as stored
};

inline constexpr std::array<DesignBasisAccident, 4> design_basis_accidents{{
    {'1', accident_id::ahf_transfer_break, "AHF Transfer Break", dispersion::ReleaseLevel::elevated,
     ChemicalChoice::ahf, 42272.22f, 0.283f},  // 93 lb/s, 17 min
    {'2', accident_id::nh3_transfer_break, "NH3 Transfer Break", dispersion::ReleaseLevel::elevated,
     ChemicalChoice::ammonia, 68181.0f, 0.083f},  // 150 lb/s, 5 min
    {'3', accident_id::ahf_tank_rupture, "AHF Tank Rupture", dispersion::ReleaseLevel::ground,
     ChemicalChoice::ahf, 42272.22f, 0.283f},  // 93 lb/s, 17 min
    {'4', accident_id::nh3_tank_rupture, "NH3 Tank Rupture", dispersion::ReleaseLevel::ground,
     ChemicalChoice::ammonia, 340905.0f, 0.017f},  // 750 lb/s, 1 min
}};

// The accident of a design-basis menu key; nullptr for any other key.
const DesignBasisAccident* accident_for_menu_key(char key);

// The accident a record's accident_id names; nullptr for "0" (none chosen) or any other text.
const DesignBasisAccident* accident_for_id(std::string_view accident_id);

// The tank-rupture accident whose defaults a reported tank rupture takes: the AHF one for AHF and
// HF acid, the NH3 one for ammonia. Not for the manual chemical.
const DesignBasisAccident& tank_rupture_for(ChemicalChoice chemical);

// What a default-value screen stores: the chemical with its limits and first aid, the release rate and
// the duration. accident_id is left alone: the menu writes it, a tank rupture reported on the
// release-rate path keeps "0".
void apply_default_values(SharedRecord& record, const DesignBasisAccident& accident);

}  // namespace zq
