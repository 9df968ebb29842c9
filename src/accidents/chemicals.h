#pragma once
// The chemicals a release can involve: the three built in with their exposure
// limits, the first-aid advice chosen by abbreviation, and the test that tells
// a gas plume from a liquid spill.

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "record/range.h"
#include "record/record.h"

namespace zq {

// The chemical menu's keys: 1..3 built in, 4 typed in on the manual-input form.
enum class ChemicalChoice : int16_t { ahf = 1, hf_acid = 2, ammonia = 3, manual = 4 };

struct Chemical {
  ChemicalChoice choice;
  std::string_view menu_text;
  std::string_view abbrev;
  float molecular_weight;
  int16_t idlh_ppm;
  int16_t stel_ppm;
  int16_t tlv_twa_ppm;
  // At or below this ambient temperature (deg F) the chemical stays liquid.
  float plume_threshold_f;
};

inline constexpr std::array<Chemical, 3> builtin_chemicals{{
    {ChemicalChoice::ahf, "Anhydrous Hydrogen Flouride", "AHF", 20, 20, 3, 3, 68},
    {ChemicalChoice::hf_acid, "Anhydrous Hydroflouric Acid", "AHA", 20, 20, 3, 3, 68},
    {ChemicalChoice::ammonia, "Anhydrous Ammonia", "NH3", 17, 500, 50, 25, -28},
}};

// The chemical menu's last item, for a chemical typed in on the manual-input form.
inline constexpr std::string_view manual_chemical_menu_text = "Other - Manual Parameter Input";

// The built-in chemical of a choice; nullptr for the manual chemical.
const Chemical* builtin_chemical(ChemicalChoice choice);

struct FirstAid {
  std::string_view line_1, line_2, line_3;
};

// The advice for an abbreviation (exact, case-sensitive); the general advice for any other.
const FirstAid& first_aid_for(std::string_view chemical_abbrev);

// Sets first_aid_1..3 from the record's chemical_abbrev.
void apply_first_aid(SharedRecord& record);

// Stores the chemical's abbreviation, molecular weight and exposure limits, then its first aid.
void apply_chemical(SharedRecord& record, const Chemical& chemical);

// True when the ambient temperature is too low for a plume, so the release is a liquid spill:
// a built-in chemical at or below its threshold, a manual chemical strictly below its typed
// boiling_temp_f.
bool is_liquid_spill(ChemicalChoice choice, const SharedRecord& record);

// The manual-input form refuses a molecular weight of zero or below (it divides the concentration).
inline constexpr Range molecular_weight_range{std::numeric_limits<float>::denorm_min(),
                                              std::numeric_limits<float>::max()};
constexpr bool molecular_weight_acceptable(float molecular_weight) {
  return molecular_weight_range.contains(molecular_weight);
}

}  // namespace zq
