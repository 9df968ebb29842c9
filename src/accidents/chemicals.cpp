#include "accidents/chemicals.h"

#include <algorithm>

namespace zq {

namespace {

struct FirstAidEntry {
  std::string_view abbrev;
  FirstAid advice;
};

// Every line is padded to the width the result panel expects.
constexpr std::array<FirstAidEntry, 3> first_aid_by_abbrev{{
    {"NH3",
     {"Quickly wash eyes with lots of water.  ", "Remove penetrated clothes and flush skin",
      "with water.  Get medical attention.   "}},
    {"AHF",
     {"Immediately flush eyes and skin with   ", "water.  Perform artificial respiration ",
      "if breathing stops.  Take to hospital. "}},
    {"AHA",
     {"Flush eyes and skin with large amounts ", "of water.  Clear victim from area, keep",
      "them warm and calm.  Seek medical aid. "}},
}};

constexpr FirstAid general_first_aid{"Remove victim from area and immediately",
                                     "cleanse affected areas and flush eyes. ",
                                     "Take victim to nearest hospital.       "};

}  // namespace

const Chemical* builtin_chemical(ChemicalChoice choice) {
  const auto* found = std::ranges::find(builtin_chemicals, choice, &Chemical::choice);
  return found == builtin_chemicals.end() ? nullptr : found;
}

const FirstAid& first_aid_for(std::string_view chemical_abbrev) {
  const auto* found = std::ranges::find(first_aid_by_abbrev, chemical_abbrev, &FirstAidEntry::abbrev);
  return found == first_aid_by_abbrev.end() ? general_first_aid : found->advice;
}

void apply_first_aid(SharedRecord& record) {
  const FirstAid& advice = first_aid_for(record.chemical_abbrev);
  record.first_aid_1 = advice.line_1;
  record.first_aid_2 = advice.line_2;
  record.first_aid_3 = advice.line_3;
}

void apply_chemical(SharedRecord& record, const Chemical& chemical) {
  record.chemical_abbrev = chemical.abbrev;
  // The name belongs to the abbreviation beside it: a manual chemical's typed name must not stay.
  record.chemical_full_name = chemical.menu_text;
  record.molecular_weight = chemical.molecular_weight;
  record.idlh_ppm = chemical.idlh_ppm;
  record.stel_ppm = chemical.stel_ppm;
  record.tlv_twa_ppm = chemical.tlv_twa_ppm;
  apply_first_aid(record);
}

bool is_liquid_spill(ChemicalChoice choice, const SharedRecord& record) {
  if (const Chemical* chemical = builtin_chemical(choice)) {
    return record.ambient_temp_f <= chemical->plume_threshold_f;
  }
  // A typed boiling point equal to the ambient temperature still lets the plume computation go on.
  return record.ambient_temp_f < record.boiling_temp_f;
}

}  // namespace zq
