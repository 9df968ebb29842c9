#include "accidents/design_basis.h"

#include <gtest/gtest.h>

namespace zq {

using dispersion::ReleaseLevel;
namespace {

TEST(DesignBasis, DefaultValuesOfTheFourAccidents) {
  // One menu key with the row and the record fields it must lead to; the limits belong to the
  // chemical, so keys 1 and 3 expect the same ones.
  struct Case {
    char key;
    const char* accident_id;
    ReleaseLevel height;
    const char* abbrev;
    float rate_gps, duration_h, molecular_weight;
    int16_t idlh, stel, tlv_twa;
  };
  const Case cases[] = {
      {'1', "1", ReleaseLevel::elevated, "AHF", 42272.22f, 0.283f, 20, 20, 3, 3},
      {'2', "2", ReleaseLevel::elevated, "NH3", 68181.0f, 0.083f, 17, 500, 50, 25},
      {'3', "4", ReleaseLevel::ground, "AHF", 42272.22f, 0.283f, 20, 20, 3, 3},
      {'4', "5", ReleaseLevel::ground, "NH3", 340905.0f, 0.017f, 17, 500, 50, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const DesignBasisAccident* accident = accident_for_menu_key(c.key);
    ASSERT_NE(accident, nullptr);
    EXPECT_EQ(accident->accident_id, c.accident_id);
    EXPECT_EQ(accident->height, c.height);
    SharedRecord record;
    // Given a value beforehand, so that the check at the end can tell an untouched field from an
    // overwritten one.
    record.accident_id = "0";
    record.ambient_temp_f = -50;  // shown as text only; the defaults do not depend on it
    apply_default_values(record, *accident);
    EXPECT_EQ(record.chemical_abbrev, c.abbrev);
    // Comparing floats exactly works because the rate and the duration are copied from the row
    // with no arithmetic.
    EXPECT_EQ(record.release_rate_gps, c.rate_gps);
    EXPECT_EQ(record.release_duration_h, c.duration_h);
    EXPECT_EQ(record.molecular_weight, c.molecular_weight);
    EXPECT_EQ(record.idlh_ppm, c.idlh);
    EXPECT_EQ(record.stel_ppm, c.stel);
    EXPECT_EQ(record.tlv_twa_ppm, c.tlv_twa);
    EXPECT_FALSE(record.first_aid_1.empty());
    EXPECT_EQ(record.accident_id, "0");  // the menu writes it, not the default values
    EXPECT_EQ(record.ambient_temp_f, -50);
  }
}

TEST(DesignBasis, OnlyTheFourMenuKeysChooseAnAccident) {
  for (char key : {'0', '5', 'a', ' '}) EXPECT_EQ(accident_for_menu_key(key), nullptr) << key;
}

// The stored id is not the menu key: "3" names no accident, "4" and "5" are keys 3 and 4.
TEST(DesignBasis, AStoredIdNamesItsAccident) {
  for (std::string_view id : {"0", "3", "", "6"}) EXPECT_EQ(accident_for_id(id), nullptr) << id;
  // Compares addresses: the lookup must return the table's own row, not merely an equal one.
  for (const DesignBasisAccident& accident : design_basis_accidents)
    EXPECT_EQ(accident_for_id(accident.accident_id), &accident) << accident.accident_id;
  EXPECT_EQ(accident_for_id("4")->menu_key, '3');
}

TEST(DesignBasis, ATankRuptureTakesTheDefaultsOfItsChemical) {
  for (const auto& [menu_key, accident_id] : {std::pair{'1', "4"}, {'2', "4"}, {'3', "5"}})
    EXPECT_EQ(tank_rupture_of(*chemical_for_menu_key(menu_key)).accident_id, accident_id) << menu_key;

  // HF acid reported as a tank rupture becomes AHF, with AHF's first aid.
  SharedRecord record;
  apply_default_values(record, tank_rupture_of(*chemical_for_menu_key('2')));
  EXPECT_EQ(record.chemical_abbrev, "AHF");
  EXPECT_EQ(record.first_aid_1, "Immediately flush eyes and skin with   ");
}

}  // namespace
}  // namespace zq
