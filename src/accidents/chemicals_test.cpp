#include "accidents/chemicals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zq {
namespace {

TEST(Chemicals, ApplyingABuiltInChemicalStoresItsPropertiesAndFirstAid) {
  struct Case {
    char menu_key;
    const char* abbrev;
    const char* name;
    float molecular_weight;
    int16_t idlh, stel, tlv_twa;
    const char* first_aid_1;
  };
  const Case cases[] = {
      {'1', "AHF", "Anhydrous Hydrogen Flouride", 20, 20, 3, 3, "Immediately flush eyes and skin with   "},
      {'2', "AHA", "Anhydrous Hydroflouric Acid", 20, 20, 3, 3, "Flush eyes and skin with large amounts "},
      {'3', "NH3", "Anhydrous Ammonia", 17, 500, 50, 25, "Quickly wash eyes with lots of water.  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.abbrev);
    const Chemical* chemical = chemical_for_menu_key(c.menu_key);
    ASSERT_NE(chemical, nullptr);
    SharedRecord record;
    record.chemical_full_name = "Chlorine";  // typed on the manual form earlier in the run
    apply_chemical(record, *chemical);
    EXPECT_EQ(record.chemical_abbrev, c.abbrev);
    EXPECT_EQ(record.chemical_full_name, c.name);
    EXPECT_EQ(record.molecular_weight, c.molecular_weight);
    EXPECT_EQ(record.idlh_ppm, c.idlh);
    EXPECT_EQ(record.stel_ppm, c.stel);
    EXPECT_EQ(record.tlv_twa_ppm, c.tlv_twa);
    EXPECT_EQ(record.first_aid_1, c.first_aid_1);
  }
  // The manual-input item follows the built-in chemicals on the menu.
  EXPECT_EQ(manual_chemical_menu_key, '4');
  for (char key : {'4', '0', '5', 'a'}) EXPECT_EQ(chemical_for_menu_key(key), nullptr) << key;
}

TEST(Chemicals, FirstAidIsChosenByTheExactAbbreviation) {
  // The trailing spaces count in the comparison, so trimming a line on either side fails the test.
  const FirstAid ammonia{"Quickly wash eyes with lots of water.  ",
                         "Remove penetrated clothes and flush skin",
                         "with water.  Get medical attention.   "};
  const FirstAid ahf{"Immediately flush eyes and skin with   ", "water.  Perform artificial respiration ",
                     "if breathing stops.  Take to hospital. "};
  const FirstAid hf_acid{"Flush eyes and skin with large amounts ", "of water.  Clear victim from area, keep",
                         "them warm and calm.  Seek medical aid. "};
  const FirstAid general{"Remove victim from area and immediately", "cleanse affected areas and flush eyes. ",
                         "Take victim to nearest hospital.       "};
  struct Case {
    const char* abbrev;  // as a built-in chemical stores it or a manual chemical types it
    // A reference to one of the advices above, which must therefore be declared before the table
    // and outlive it.
    const FirstAid& advice;
  };
  // The comparison is case-sensitive and takes no trimming.
  const Case cases[] = {{"NH3", ammonia}, {"AHF", ahf},      {"AHA", hf_acid}, {"CL2", general},
                        {"nh3", general}, {"AHF ", general}, {"", general}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.abbrev);
    SharedRecord record;
    record.chemical_abbrev = c.abbrev;
    apply_first_aid(record);
    EXPECT_EQ(record.first_aid_1, c.advice.line_1);
    EXPECT_EQ(record.first_aid_2, c.advice.line_2);
    EXPECT_EQ(record.first_aid_3, c.advice.line_3);
  }
}

TEST(Chemicals, LiquidSpillWhenTheAmbientTemperatureIsTooLowForAPlume) {
  struct Case {
    char menu_key;
    float ambient_f;
    bool spill;
  };
  const Case cases[] = {
      {'1', 68, true},     {'1', 68.1f, false}, {'1', -40, true},     {'2', 68, true},
      {'2', 68.1f, false}, {'3', -28, true},    {'3', -27.9f, false}, {'3', 68, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.menu_key << " at " << c.ambient_f);
    EXPECT_EQ(is_liquid_spill(*chemical_for_menu_key(c.menu_key), c.ambient_f), c.spill);
  }
}

// A typed boiling point is passed only strictly; equal temperatures go on to the plume.
TEST(Chemicals, ATypedChemicalIsALiquidSpillStrictlyBelowItsBoilingPoint) {
  struct Case {
    float ambient_f;
    float boiling_f;
    bool spill;
  };
  for (const Case& c :
       {Case{50, 50, false}, Case{49.9f, 50, true}, Case{50, 49.9f, false}, Case{10, 68, true}}) {
    SCOPED_TRACE(testing::Message() << c.ambient_f << " and " << c.boiling_f);
    SharedRecord record;
    record.ambient_temp_f = c.ambient_f;
    record.boiling_temp_f = c.boiling_f;
    EXPECT_EQ(typed_chemical_is_liquid_spill(record), c.spill);
  }
}

TEST(Chemicals, ManualFormRefusesAMolecularWeightOfZeroOrBelow) {
  EXPECT_FALSE(molecular_weight_acceptable(0));
  EXPECT_FALSE(molecular_weight_acceptable(-17));
  // NaN compares false with both bounds, so a check that only looked for values below the minimum
  // or above the maximum would accept it.
  EXPECT_FALSE(molecular_weight_acceptable(std::nanf("")));
  EXPECT_TRUE(molecular_weight_acceptable(0.001f));
  EXPECT_TRUE(molecular_weight_acceptable(70.9f));
}

}  // namespace
}  // namespace zq
