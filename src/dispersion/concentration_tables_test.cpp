#include "dispersion/concentration_tables.h"

#include <gtest/gtest.h>

namespace zq::dispersion {
namespace {

struct Cell {
  int class_index;
  int step;
  float value;
};

SharedRecord loaded_record() {
  SharedRecord record;
  load_tables(record);
  return record;
}

TEST(ConcentrationTables, LoadCreatesBothTablesWithTheBuiltInValues) {
  const auto record = loaded_record();
  ASSERT_TRUE(record.table_a && record.table_b);
  const Cell ground[] = {
      {0, 0, 5.9E-6f}, {6, 0, 2.2E-3f}, {2, 4, 3.9E-6f}, {5, 8, 3.1E-5f}, {6, 14, 3.3E-5f},
  };
  for (const auto& c : ground) EXPECT_EQ(record.table_a->at(c.class_index).at(c.step), c.value);
  const Cell elevated[] = {
      {0, 0, 5.9E-6f}, {6, 0, 9.8E-4f}, {2, 2, 9.9E-6f}, {1, 4, 9.9E-7f}, {6, 14, 3.2E-5f},
  };
  for (const auto& c : elevated) EXPECT_EQ(record.table_b->at(c.class_index).at(c.step), c.value);
}

TEST(ConcentrationTables, ClassIndexRunsFastestThroughTheList) {
  const auto record = loaded_record();
  for (int k = 0; k < table_cells; ++k) {
    EXPECT_EQ(record.table_a->at(k % 7).at(k / 7), normalised_concentrations[k]) << k;
    EXPECT_EQ(record.table_b->at(k % 7).at(k / 7), normalised_concentrations[table_cells + k]) << k;
  }
  EXPECT_EQ(normalised_concentrations[1], 2.5E-5f);  // class B, step 0
  EXPECT_EQ(normalised_concentrations[7], 1.2E-6f);  // class A, step 1
}

// A mistyped value would most likely break this property of the two tables.
TEST(ConcentrationTables, ElevatedValuesMatchOrUndercutTheGroundValues) {
  int equal = 0;
  for (int k = 0; k < table_cells; ++k) {
    const float ground = normalised_concentrations[k];
    const float elevated = normalised_concentrations[table_cells + k];
    EXPECT_LE(elevated, ground) << k;
    equal += elevated == ground;
  }
  EXPECT_EQ(equal, 62);
}

TEST(ConcentrationTables, ReloadRefillsExistingTables) {
  auto record = loaded_record();
  const auto first = record;
  record.table_a->at(3).at(2) = 1.0f;
  record.table_b->at(6).at(0) = -1.0f;
  load_tables(record);
  EXPECT_EQ(record, first);
}

}  // namespace
}  // namespace zq::dispersion
