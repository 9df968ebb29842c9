/*
 * Checks the concentration step against fixed figures, and the rules that choose a computation and
 * a protective action. record_with_accident builds a complete record: tables, wind speeds,
 * stability classes, then the source of an accident. The concentration tests start from it, change
 * at most a few inputs and compute for one release height, so a result or an error shows which
 * inputs matter to that height. The tests of the choice and of the action run through lists of
 * cases and need no tables.
 */
#include "projection/concentrations.h"

#include <gtest/gtest.h>

#include "dialogue/device_error.h"
#include "dispersion/concentration_tables.h"
#include "dispersion/stability.h"

namespace zq::projection {
namespace {

constexpr int class_a = 0;
constexpr int class_d = 3;

// Default meteorology with the design-basis source of a menu key applied.
SharedRecord record_with_accident(char key) {
  SharedRecord record;
  // The lookups need the tables in the record: without table_b an elevated computation ends in an
  // error.
  dispersion::load_tables(record);
  record.wind_speed_20m_ms = 1.788f;  // 4 mph
  record.wind_speed_3m_ms = 0.894f;   // 2 mph
  record.stability_elevated = dispersion::class_texts[class_d];
  record.stability_ground = dispersion::class_texts[class_d];
  apply_default_values(record, *accident_for_menu_key(key));
  return record;
}

// The tolerance is relative, one part in 100,000: about 0.055 for 5502.718 but 0.00015 for
// 15.34969, so small values are held as tightly as large ones.
void expect_concentrations(const SharedRecord& record, const std::array<float, 5>& expected) {
  const Concentrations& actual = record.conc;
  for (int step = 0; step < 5; ++step) {
    EXPECT_NEAR(actual[step], expected[step], expected[step] * 1e-5f) << "step " << step;
  }
}

TEST(Concentrations, AhfTransferBreakElevatedAtClassD) {
  SharedRecord record = record_with_accident('1');
  record.stability_ground = dispersion::class_texts[class_a];  // the ground class takes no part
  dispersion::compute_concentrations(record, ReleaseLevel::elevated);
  expect_concentrations(record, {5502.718f, 1969.394f, 1100.544f, 637.1568f, 492.3484f});
}

TEST(Concentrations, AhfTransferBreakElevatedAtClassA) {
  SharedRecord record = record_with_accident('1');
  record.stability_elevated = dispersion::class_texts[class_a];
  dispersion::compute_concentrations(record, ReleaseLevel::elevated);
  expect_concentrations(record, {170.8739f, 34.75401f, 25.77589f, 17.08739f, 15.34969f});
  // Shelter out to 2 miles, none at 5 and 10 miles.
  const ProtectiveAction expected[] = {ProtectiveAction::shelter, ProtectiveAction::shelter,
                                       ProtectiveAction::shelter, ProtectiveAction::none,
                                       ProtectiveAction::none};
  // The IDLH in this record lies between the third and fourth results: 25.78 ppm reaches it and
  // 17.09 ppm does not. The release is shorter than 2.5 hours, so the action is Shelter and not
  // Evacuate.
  const Concentrations& conc = record.conc;
  for (int step = 0; step < 5; ++step) {
    EXPECT_EQ(protective_action(conc[step], record.idlh_ppm, record.release_duration_h), expected[step])
        << step;
  }
}

TEST(Concentrations, Nh3TankRuptureGroundAtClassD) {
  SharedRecord record = record_with_accident('4');
  record.stability_elevated = dispersion::class_texts[class_a];  // the elevated class takes no part
  dispersion::compute_concentrations(record, ReleaseLevel::ground);
  expect_concentrations(record, {115407.0f, 38469.01f, 21432.74f, 12090.26f, 9342.475f});
}

TEST(Concentrations, ZeroWindSpeedOrMolecularWeightIsADivisionByZero) {
  SharedRecord record = record_with_accident('1');
  record.wind_speed_20m_ms = 0;
  EXPECT_THROW(
      {
        try {
          dispersion::compute_concentrations(record, ReleaseLevel::elevated);
        } catch (const DeviceError& e) {
          EXPECT_EQ(e.number, ErrorNumber::division_by_zero);
          // Passed on after the number is checked, because EXPECT_THROW fails if no exception
          // leaves the statement.
          throw;
        }
      },
      DeviceError);
  // Built anew, so that the molecular weight is the only input set to zero here.
  record = record_with_accident('1');
  record.molecular_weight = 0;
  EXPECT_THROW(dispersion::compute_concentrations(record, ReleaseLevel::ground), DeviceError);
}

TEST(Concentrations, WithoutTheTablesTheLookupCannotBeMade) {
  SharedRecord record = record_with_accident('1');
  record.table_b.reset();
  try {
    dispersion::compute_concentrations(record, ReleaseLevel::elevated);
    // Reached only if the computation succeeds; without this line such a run would pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const DeviceError& e) {
    EXPECT_EQ(e.number, ErrorNumber::subscript_out_of_range);
  }
  // An exception here would fail the test: a ground release must not depend on table_b.
  dispersion::compute_concentrations(record, ReleaseLevel::ground);  // table_a is still there
}

TEST(Concentrations, ChoosingTheComputation) {
  struct Case {
    const char* ground_mode;
    const char* elevated_mode;
    const char* accident_id;
    const char* field_data;
    Computation expected;
  };
  // The rows overlap to pin the order of the sources: the first has both heights, an accident and
  // field data, and ground wins. Id "3" without field data matches no source and ends at stored,
  // as do empty texts.
  const Case cases[] = {
      {"YES", "NES", "1", "YES", Computation::ground},  // the method menu's height comes first
      {"NO", "NES", "4", "YES", Computation::elevated},
      {"NO", "YES", "0", "NO", Computation::stored},  // only "NES" marks an elevated release
      {"NO", "NO", "4", "YES", Computation::ground},
      {"NO", "NO", "5", "NO", Computation::ground},
      {"NO", "NO", "1", "YES", Computation::elevated},
      {"NO", "NO", "2", "NO", Computation::elevated},
      {"NO", "NO", "3", "NO", Computation::stored},  // no accident has id "3"
      {"NO", "NO", "0", "YES", Computation::field_sampling},
      {"", "", "", "", Computation::stored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ground_mode << "/" << c.elevated_mode << "/" << c.accident_id << "/"
                                    << c.field_data);
    SharedRecord record;
    record.ground_mode_flag = c.ground_mode;
    record.elevated_mode_flag = c.elevated_mode;
    record.accident_id = c.accident_id;
    record.field_data_flag = c.field_data;
    EXPECT_EQ(choose_computation(record), c.expected);
  }
}

TEST(ProtectiveActions, ByIdlhAndDuration) {
  struct Case {
    float conc_ppm;
    int16_t idlh_ppm;
    float duration_h;
    ProtectiveAction expected;
  };
  // 2.5 is exact in binary, so the boundary row tests equality itself: 20 ppm for 2.5 hours is
  // Evacuate, while 2.49 hours is Shelter. Below the IDLH the duration makes no difference: 19.99
  // ppm gives none even for 5 hours.
  const Case cases[] = {
      {19.99f, 20, 0.283f, ProtectiveAction::none},     {19.99f, 20, 5, ProtectiveAction::none},
      {-30, 20, 0.5f, ProtectiveAction::none},      // a negative fit result
      {20, 20, 0.283f, ProtectiveAction::shelter},  // equal to the IDLH counts as reaching it
      {20, 20, 2.5f, ProtectiveAction::evacuate},       {20.01f, 20, 2.49f, ProtectiveAction::shelter},
      {5502.7f, 20, 0.283f, ProtectiveAction::shelter}, {5502.7f, 20, 2.5f, ProtectiveAction::evacuate},
      {5502.7f, 20, 5, ProtectiveAction::evacuate},     {499, 500, 5, ProtectiveAction::none},
      {500, 500, 0.017f, ProtectiveAction::shelter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.conc_ppm << " ppm, IDLH " << c.idlh_ppm << ", " << c.duration_h
                                    << " h");
    EXPECT_EQ(protective_action(c.conc_ppm, c.idlh_ppm, c.duration_h), c.expected);
  }
}

// The blanks belong to the texts, which are 9, 10 and 9 characters long; trimming or evening them
// out would change what the result table writes.
TEST(ProtectiveActions, ResultTableTexts) {
  EXPECT_EQ(action_text(ProtectiveAction::none), "   None  ");
  EXPECT_EQ(action_text(ProtectiveAction::shelter), "  Shelter ");
  EXPECT_EQ(action_text(ProtectiveAction::evacuate), " Evacuate");
}

}  // namespace
}  // namespace zq::projection
