#include "accidents/design_basis.h"

namespace zq {

const DesignBasisAccident* accident_for_menu_key(char key) {
  const auto* found = std::ranges::find(design_basis_accidents, key, &DesignBasisAccident::menu_key);
  return found == design_basis_accidents.end() ? nullptr : found;
}

const DesignBasisAccident* accident_for_id(std::string_view accident_id) {
  const auto* found =
      std::ranges::find(design_basis_accidents, accident_id, &DesignBasisAccident::accident_id);
  return found == design_basis_accidents.end() ? nullptr : found;
}

const Chemical& chemical_of(const DesignBasisAccident& accident) {
  return *chemical_with_abbrev(accident.chemical);
}

const DesignBasisAccident& tank_rupture_of(const Chemical& chemical) {
  return *accident_for_id(chemical.tank_rupture_accident);
}

void apply_default_values(SharedRecord& record, const DesignBasisAccident& accident) {
  apply_chemical(record, chemical_of(accident));
  record.release_rate_gps = accident.release_rate_gps;
  record.release_duration_h = accident.release_duration_h;
}

}  // namespace zq
