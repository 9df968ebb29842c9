/*
 * Runs the projection program once for each of the six pairs of release height and title variant,
 * then compares the single line in the log with the screen the run left. The screen serves as the
 * expected value: the logged numbers are put through the format used at their place on the screen
 * and compared as text.
 */
#include "projection/logged_result.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "projection/projection_program.h"
#include "testing/harness.h"
#include "testing/records.h"
#include "text/format.h"

namespace zq::projection {
namespace {

using nlohmann::json;
using testing::Harness;

// Blank text needs its own case, since it has no first character to cut from. In "  Shelter " the
// first letter is at 2 and the last at 8, so 7 characters are taken.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Every result screen adds one line to the log, and the line holds what the screen showed.
TEST(AssessmentOfAResult, TheLineMatchesTheScreen) {
  const ReleaseLevel heights[] = {ReleaseLevel::elevated, ReleaseLevel::ground};
  const std::pair<TitleVariant, const char*> variants[] = {{TitleVariant::field_data, "field data"},
                                                           {TitleVariant::default_values, "default values"},
                                                           {TitleVariant::plain, "plain"}};
  for (ReleaseLevel height : heights) {
    for (const auto& [variant, variant_name] : variants) {
      SCOPED_TRACE(::testing::Message()
                   << "elevated " << (height == ReleaseLevel::elevated) << ", variant " << variant_name);
      Harness h;
      testing::projected_result(h.record, height, variant);
      h.run<ProjectionProgram>();
      std::ifstream log(h.directory / "assessments.jsonl");
      std::string line, more;
      ASSERT_TRUE(std::getline(log, line));
      EXPECT_FALSE(std::getline(log, more)) << "a second line: " << more;
      const json j = json::parse(line);

      EXPECT_EQ(j["date"].get<std::string>(), h.text_at(1, 8, 10));
      // Only the first five characters, hours and minutes, are compared, as the screen text read
      // here is that long.
      EXPECT_EQ(j["time"].get<std::string>().substr(0, 5), h.text_at(1, 72, 5));
      EXPECT_EQ(j["title"].get<std::string>(), trimmed(h.row(3)));
      EXPECT_EQ(j["title_variant"], variant_name);
      EXPECT_EQ(j["release"], height == ReleaseLevel::elevated ? "elevated" : "ground");
      const int rows[] = {8, 10, 12, 14, 16};
      for (int d = 0; d < 5; ++d) {
        const json& result = j["results"][d];
        // The picture is 9 characters wide, the same width as is read from the screen. The results
        // stand two rows apart, so d = 2 is row 12.
        EXPECT_EQ(format_using("##.##^^^^", result["concentration_ppm"].get<float>()),
                  h.text_at(rows[d], 14, 9));
        EXPECT_EQ(result["action"].get<std::string>(), trimmed(h.text_at(rows[d], 26, 10)));
      }
      // Each value where the plain data lines write it, as the screen's own number display shows it.
      const json& m = j["meteorology"];
      const json& s = j["source"];
      struct Place {
        int row, column, width;
      };
      // Paired with values by index, so both lists must keep one order: the first place, row 18,
      // holds the direction the wind comes from, and the last, row 5, the heading with the
      // chemical's abbreviation.
      const Place places[] = {{18, 31, 9}, {19, 31, 9}, {20, 32, 8}, {21, 31, 9}, {20, 58, 21},
                              {21, 64, 8}, {19, 64, 9}, {18, 64, 5}, {5, 14, 11}};
      const std::string values[] = {number_item(m["wind_from_deg"].get<float>()),
                                    number_item(m["wind_to_deg"].get<float>()),
                                    m["sector"].get<std::string>(),
                                    number_item(m["wind_speed_mph"].get<float>()),
                                    m["stability_class"].get<std::string>(),
                                    number_item(m["ambient_temp_f"].get<float>()),
                                    format_using("##.##^^^^", s["release_rate_gps"].get<float>()),
                                    format_using("##.##", s["release_duration_h"].get<float>()),
                                    s["chemical"]["abbreviation"].get<std::string>() + " Conc."};
      for (int i = 0; i < 9; ++i) {
        const auto [row, column, width] = places[i];
        // Both sides are trimmed, because the formatted value and the stretch of screen may each
        // have blanks around the text.
        EXPECT_EQ(trimmed(values[i]), trimmed(h.text_at(row, column, width)))
            << "row " << row << ", column " << column;
      }
    }
  }
}

}  // namespace
}  // namespace zq::projection
