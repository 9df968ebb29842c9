/*
 * Finds rows of the constant accident table by menu key or stored id, picks the tank-rupture row
 * for a chemical, and copies a row's defaults into a record. The lookups return pointers into the
 * table itself, so a caller frees nothing but must test for nullptr when the key or id may be
 * unknown.
 */
#include "accidents/design_basis.h"

#include <algorithm>
#include <stdexcept>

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

const DesignBasisAccident& tank_rupture_for(ChemicalChoice chemical) {
  switch (chemical) {
    case ChemicalChoice::ahf:
    case ChemicalChoice::hf_acid:
      // Keys '3' and '4' must stay in the table, as the lookup result is dereferenced unchecked.
      return *accident_for_menu_key('3');
    case ChemicalChoice::ammonia:
      return *accident_for_menu_key('4');
    case ChemicalChoice::manual:
      break;
  }
  throw std::invalid_argument("a typed-in chemical has no tank-rupture defaults");
}

void apply_default_values(SharedRecord& record, const DesignBasisAccident& accident) {
  apply_chemical(record, *builtin_chemical(accident.chemical));
  record.release_rate_gps = accident.release_rate_gps;
  record.release_duration_h = accident.release_duration_h;
}

}  // namespace zq
