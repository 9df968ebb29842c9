#pragma once
// The chemicals a release can involve: each built-in chemical one row of what it
// is (its menu key and name, exposure limits, first aid, the release questions
// and fits of a broken line, the defaults of a tank rupture), the first aid
// chosen by abbreviation, and the test that tells a gas plume from a liquid spill.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "record/flags.h"
#include "record/range.h"
#include "record/record.h"

namespace zq {

// The release-rate questions and fits that a built-in chemical's broken line takes.
enum class ReleaseModels {
  hydrogen_fluoride,  // a line in static or in transfer conditions
  ammonia,            // a liquid or a vapour line
};

struct FirstAid {
  std::string_view line_1, line_2, line_3;
};

// The result panel's width, which every first-aid line is padded to.
inline constexpr std::size_t first_aid_width = 40;

struct Chemical {
  char menu_key;            // the chemical menu lists the rows in order, from "1"
  std::string_view name;    // as the menu shows it and the assessment log records it
  std::string_view abbrev;  // as stored; it also chooses the first aid
  float molecular_weight;   // g/mol
  int16_t idlh_ppm;
  int16_t stel_ppm;
  int16_t tlv_twa_ppm;
  float plume_threshold_f;  // at or below this ambient temperature (deg F) the chemical stays liquid
  FirstAid first_aid;
  ReleaseModels release_models;
  std::string_view tank_rupture_accident;  // the accident_id whose defaults a reported tank rupture takes
};

inline constexpr std::array builtin_chemicals{
    Chemical{.menu_key = '1',
             .name = "Anhydrous Hydrogen Flouride",
             .abbrev = "AHF",
             .molecular_weight = 20,
             .idlh_ppm = 20,
             .stel_ppm = 3,
             .tlv_twa_ppm = 3,
             .plume_threshold_f = 68,
             .first_aid = {.line_1 = "Immediately flush eyes and skin with   ",
                           .line_2 = "water.  Perform artificial respiration ",
                           .line_3 = "if breathing stops.  Take to hospital. "},
             .release_models = ReleaseModels::hydrogen_fluoride,
             .tank_rupture_accident = accident_id::ahf_tank_rupture},
    Chemical{.menu_key = '2',
             .name = "Anhydrous Hydroflouric Acid",
             .abbrev = "AHA",
             .molecular_weight = 20,
             .idlh_ppm = 20,
             .stel_ppm = 3,
             .tlv_twa_ppm = 3,
             .plume_threshold_f = 68,
             .first_aid = {.line_1 = "Flush eyes and skin with large amounts ",
                           .line_2 = "of water.  Clear victim from area, keep",
                           .line_3 = "them warm and calm.  Seek medical aid. "},
             .release_models = ReleaseModels::hydrogen_fluoride,
             // Its tank holds AHF: the defaults are AHF's, and so the stored chemical becomes AHF.
             .tank_rupture_accident = accident_id::ahf_tank_rupture},
    Chemical{.menu_key = '3',
             .name = "Anhydrous Ammonia",
             .abbrev = "NH3",
             .molecular_weight = 17,
             .idlh_ppm = 500,
             .stel_ppm = 50,
             .tlv_twa_ppm = 25,
             .plume_threshold_f = -28,
             .first_aid = {.line_1 = "Quickly wash eyes with lots of water.  ",
                           .line_2 = "Remove penetrated clothes and flush skin",
                           .line_3 = "with water.  Get medical attention.   "},
             .release_models = ReleaseModels::ammonia,
             .tank_rupture_accident = accident_id::nh3_tank_rupture},
};

// The chemical menu's last item, after the built-in chemicals: a chemical typed in on the
// manual-input form.
inline constexpr char manual_chemical_menu_key = static_cast<char>('1' + builtin_chemicals.size());
inline constexpr std::string_view manual_chemical_menu_text = "Other - Manual Parameter Input";

// The built-in chemical of a chemical-menu key; nullptr for the manual chemical's key or any other.
constexpr const Chemical* chemical_for_menu_key(char key) {
  const auto* found = std::ranges::find(builtin_chemicals, key, &Chemical::menu_key);
  return found == builtin_chemicals.end() ? nullptr : found;
}

// The built-in chemical of an abbreviation (exact, case-sensitive); nullptr for any other.
constexpr const Chemical* chemical_with_abbrev(std::string_view abbrev) {
  const auto* found = std::ranges::find(builtin_chemicals, abbrev, &Chemical::abbrev);
  return found == builtin_chemicals.end() ? nullptr : found;
}

namespace chemical_rows {

constexpr bool keys_follow_the_menu() {
  for (std::size_t i = 0; i < builtin_chemicals.size(); ++i)
    if (builtin_chemicals[i].menu_key != static_cast<char>('1' + i)) return false;
  return manual_chemical_menu_key <= '9';
}

constexpr bool abbreviations_distinct() {
  return std::ranges::all_of(builtin_chemicals,
                             [](const Chemical& c) { return chemical_with_abbrev(c.abbrev) == &c; });
}

constexpr bool first_aid_fits() {
  return std::ranges::all_of(builtin_chemicals, [](const Chemical& c) {
    return std::ranges::all_of(std::array{c.first_aid.line_1, c.first_aid.line_2, c.first_aid.line_3},
                               [](std::string_view line) { return line.size() <= first_aid_width; });
  });
}

}  // namespace chemical_rows

static_assert(chemical_rows::keys_follow_the_menu(),
              "a built-in chemical's menu key is its place on the menu: '1', '2', ... in order");
static_assert(chemical_rows::abbreviations_distinct(),
              "the first aid is chosen by abbreviation: each built-in chemical needs its own");
static_assert(chemical_rows::first_aid_fits(), "a first-aid line is wider than the result panel");

// The advice for an abbreviation: a built-in chemical's (a manual chemical typed in as "NH3" gets
// ammonia's), the general advice for any other.
const FirstAid& first_aid_for(std::string_view chemical_abbrev);

// Sets first_aid_1..3 from the record's chemical_abbrev.
void apply_first_aid(SharedRecord& record);

// Stores the chemical's abbreviation, name, molecular weight and exposure limits, then its first aid.
void apply_chemical(SharedRecord& record, const Chemical& chemical);

// True when the ambient temperature is too low for a plume, so the release is a liquid spill:
// a built-in chemical at or below its threshold ...
bool is_liquid_spill(const Chemical& chemical, float ambient_temp_f);
// ... a chemical typed in on the manual-input form strictly below its typed boiling_temp_f.
bool typed_chemical_is_liquid_spill(const SharedRecord& record);

// The manual-input form refuses a molecular weight of zero or below (it divides the concentration).
inline constexpr Range molecular_weight_range{std::numeric_limits<float>::denorm_min(),
                                              std::numeric_limits<float>::max()};
constexpr bool molecular_weight_acceptable(float molecular_weight) {
  return molecular_weight_range.contains(molecular_weight);
}

}  // namespace zq
