#pragma once
// The four design-basis accidents of the facility's safety analysis, each with
// fixed default values for the chemical, the release rate and the duration.

#include <algorithm>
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
  std::string_view
      chemical;              // the abbreviation of its built-in chemical, whose limits and first aid it takes
  float release_rate_gps;    // the lb/sec of the default screen times 454.54, as stored
  float release_duration_h;  // the screen's minutes, rounded to three decimals as stored
};

inline constexpr std::array design_basis_accidents{
    DesignBasisAccident{.menu_key = '1',
                        .accident_id = accident_id::ahf_transfer_break,
                        .name = "AHF Transfer Break",
                        .height = dispersion::ReleaseLevel::elevated,
                        .chemical = "AHF",
                        .release_rate_gps = 42272.22f,  // 93 lb/s
                        .release_duration_h = 0.283f},  // 17 min
    DesignBasisAccident{.menu_key = '2',
                        .accident_id = accident_id::nh3_transfer_break,
                        .name = "NH3 Transfer Break",
                        .height = dispersion::ReleaseLevel::elevated,
                        .chemical = "NH3",
                        .release_rate_gps = 68181.0f,   // 150 lb/s
                        .release_duration_h = 0.083f},  // 5 min
    DesignBasisAccident{.menu_key = '3',
                        .accident_id = accident_id::ahf_tank_rupture,
                        .name = "AHF Tank Rupture",
                        .height = dispersion::ReleaseLevel::ground,
                        .chemical = "AHF",
                        .release_rate_gps = 42272.22f,  // 93 lb/s
                        .release_duration_h = 0.283f},  // 17 min
    DesignBasisAccident{.menu_key = '4',
                        .accident_id = accident_id::nh3_tank_rupture,
                        .name = "NH3 Tank Rupture",
                        .height = dispersion::ReleaseLevel::ground,
                        .chemical = "NH3",
                        .release_rate_gps = 340905.0f,  // 750 lb/s
                        .release_duration_h = 0.017f},  // 1 min
};

// The accident of a design-basis menu key; nullptr for any other key.
const DesignBasisAccident* accident_for_menu_key(char key);

// The accident a record's accident_id names; nullptr for "0" (none chosen) or any other text.
const DesignBasisAccident* accident_for_id(std::string_view accident_id);

// Each accident's chemical is built in, and each built-in chemical's tank rupture is an accident. (Looked
// up as places in the tables: a sanitized build cannot compare a pointer with null in a constant.)
static_assert(std::ranges::all_of(design_basis_accidents,
                                  [](const DesignBasisAccident& a) {
                                    return std::ranges::find(builtin_chemicals, a.chemical,
                                                             &Chemical::abbrev) != builtin_chemicals.end();
                                  }),
              "a design-basis accident's chemical must be a built-in chemical's abbreviation");
static_assert(std::ranges::all_of(builtin_chemicals,
                                  [](const Chemical& c) {
                                    return std::ranges::find(design_basis_accidents, c.tank_rupture_accident,
                                                             &DesignBasisAccident::accident_id) !=
                                           design_basis_accidents.end();
                                  }),
              "a built-in chemical's tank rupture must name a design-basis accident");

// The built-in chemical of an accident.
const Chemical& chemical_of(const DesignBasisAccident& accident);

// The accident whose defaults a reported tank rupture of the built-in chemical takes.
const DesignBasisAccident& tank_rupture_of(const Chemical& chemical);

// What a default-value screen stores: the chemical with its limits and first aid, the release rate and
// the duration. accident_id is left alone: the menu writes it, a tank rupture reported on the
// release-rate path keeps "0".
void apply_default_values(SharedRecord& record, const DesignBasisAccident& accident);

}  // namespace zq
