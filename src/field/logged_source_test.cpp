#include "field/logged_source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "field/field_program.h"
#include "testing/harness.h"
#include "testing/records.h"

namespace zq::field {
namespace {

using nlohmann::json;
using testing::Harness;

std::vector<json> log_lines(const Harness& h) {
  std::ifstream log(h.directory / "assessments.jsonl");
  std::vector<json> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(json::parse(line));
  return lines;
}

// The back-calculated source is logged with the team's reading and the recomputed concentrations.
TEST(AssessmentOfABackCalculation, TheLineHoldsTheReadingTheSourceAndTheRecomputation) {
  struct Case {
    std::string_view answers;
    std::string_view method, title, release;
    float reading, distance;
  };
  const Case cases[] = {
      {"1"
       "10\r"
       "1\r"
       "n"
       "2\r",
       "air sample", "FIELD SAMPLING ANALYSIS DATA", "ground", 10, 1},
      {"2"
       "2.5\r"
       "7\r"
       "y1\r30\r"
       "1\r",
       "detector tube", "FIELD SAMPLING DRAEGER TEST DATA", "elevated", 7, 2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    Harness h;
    testing::field_sampling_source(h.record);
    h.keys.type(c.answers).press(' ');
    h.run<FieldProgram>();
    const std::vector<json> lines = log_lines(h);
    ASSERT_EQ(lines.size(), 1u);
    const json& j = lines[0];
    EXPECT_EQ(j["program"], "ZQFIELD");
    EXPECT_EQ(j["title"], c.title);
    EXPECT_EQ(j["title_variant"], "field data");
    EXPECT_EQ(j["release"], c.release);
    EXPECT_EQ(j["source"]["method"], c.method);
    EXPECT_EQ(j["source"]["field_reading"]["method"], c.method);
    EXPECT_EQ(j["source"]["field_reading"]["reading_ppm"].get<float>(), c.reading);
    EXPECT_EQ(j["source"]["field_reading"]["distance_miles"].get<float>(), c.distance);
    EXPECT_EQ(j["source"]["release_rate_gps"].get<float>(), h.record.release_rate_gps);
    EXPECT_EQ(j["results"][1]["concentration_ppm"].get<float>(), h.record.conc[1]);
    EXPECT_TRUE(j["results"][1]["action"].is_null());
  }
}

TEST(AssessmentOfABackCalculation, TheRecomputeOnlyEntryLogsNothing) {
  Harness h;
  testing::field_sampling_source(h.record);
  h.record.source_method = "2";
  h.run<FieldProgram>();
  EXPECT_TRUE(log_lines(h).empty());
}

}  // namespace
}  // namespace zq::field
