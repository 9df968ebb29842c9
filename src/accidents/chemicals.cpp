#include "accidents/chemicals.h"

namespace zq {

namespace {

constexpr FirstAid general_first_aid{.line_1 = "Remove victim from area and immediately",
                                     .line_2 = "cleanse affected areas and flush eyes. ",
                                     .line_3 = "Take victim to nearest hospital.       "};

}  // namespace

const FirstAid& first_aid_for(std::string_view chemical_abbrev) {
  const Chemical* chemical = chemical_with_abbrev(chemical_abbrev);
  return chemical ? chemical->first_aid : general_first_aid;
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
  record.chemical_full_name = chemical.name;
  record.molecular_weight = chemical.molecular_weight;
  record.idlh_ppm = chemical.idlh_ppm;
  record.stel_ppm = chemical.stel_ppm;
  record.tlv_twa_ppm = chemical.tlv_twa_ppm;
  apply_first_aid(record);
}

bool is_liquid_spill(const Chemical& chemical, float ambient_temp_f) {
  return ambient_temp_f <= chemical.plume_threshold_f;
}

bool typed_chemical_is_liquid_spill(const SharedRecord& record) {
  // A typed boiling point equal to the ambient temperature still lets the plume computation go on.
  return record.ambient_temp_f < record.boiling_temp_f;
}

}  // namespace zq
