#include "log/assessment_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "testing/assessment_lines.h"

namespace zq {
namespace {

using json = nlohmann::ordered_json;

// A back-calculated source of the ground level, with its field reading: every kind of key.
AssessmentLine back_calculated_source() {
  AssessmentLine line = testing::mixed_actions_assessment();
  line.kind = "back-calculated source";
  line.program = "ZQFIELD";
  line.release = "ground";
  line.level = "3 m";
  line.accident.clear();
  line.method = "detector tube";
  line.field_reading =
      LoggedFieldReading{.method = "detector tube", .reading_ppm = 12.5, .distance_miles = 2};
  for (DistanceResult& result : line.results) result.action.clear();
  return line;
}

// Every key of the writer's line is read back to the same line.
TEST(AssessmentLine, WhatTheWriterWritesIsReadBack) {
  for (const AssessmentLine& written :
       {testing::default_ahf_assessment(), testing::mixed_actions_assessment(), back_calculated_source()}) {
    const std::string text = json_line(written);
    const AssessmentLine read = read_assessment_line(text.substr(0, text.size() - 1));
    EXPECT_EQ(json_line(read), text);
    EXPECT_EQ(read.field_reading.has_value(), written.field_reading.has_value());
    EXPECT_EQ(read.results[2].action, written.results[2].action);
  }
}

// Each value of a line, where it is (a JSON pointer) and its name in a damaged line's message.
struct Place {
  json::json_pointer pointer;
  std::string name;
};
void places_of(const json& value, const json::json_pointer& pointer, const std::string& name,
               std::vector<Place>& places) {
  if (value.is_object())
    for (const auto& [key, item] : value.items()) {
      const std::string inner = name.empty() ? key : name + "." + key;
      places.push_back({pointer / key, inner});
      places_of(item, pointer / key, inner, places);
    }
  if (value.is_array())
    for (std::size_t n = 0; n < value.size(); ++n) {
      places.push_back({pointer / n, name + "[" + std::to_string(n) + "]"});
      places_of(value[n], pointer / n, name + "[" + std::to_string(n) + "]", places);
    }
}

// Each key of a line, left out, makes it damaged, named by the key: the key table is the one
// description of the line, so a key the writer renames is missed by every reader.
TEST(AssessmentLine, ALineWithAKeyMissingIsDamaged) {
  const json whole = json::parse(json_line(back_calculated_source()));
  std::vector<Place> places;
  places_of(whole, json::json_pointer(), "", places);
  ASSERT_GT(places.size(), 50u);
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    json line = whole;
    json& holder = line[place.pointer.parent_pointer()];
    const bool row = holder.is_array();
    if (row)
      holder.erase(std::stoul(place.pointer.back()));
    else
      holder.erase(place.pointer.back());
    try {
      read_assessment_line(line.dump());
      ADD_FAILURE() << "read without " << place.name;
    } catch (const DamagedLine& e) {
      EXPECT_EQ(e.what(), row ? "results hold 4 rows, not 5" : "key '" + place.name + "' is missing");
    }
  }
}

// A line of the first version, before the run was kept: read with the run's keys absent.
TEST(AssessmentLine, AnOlderLineIsReadWithoutTheRun) {
  const std::string older =
      R"({"date":"12-23-2026","time":"19:58:36","program":"ZQPROJ","release":"elevated","meteorology":{"level":"20 m","wind_from_deg":202.5,"wind_to_deg":22.5,"wind_speed_mph":4.0,"stability_class":"C/SLIGHTLY UNSTABLE","sector":"NNE","ambient_temp_f":62.0},"source":{"accident":"AHF Transfer Break","chemical":{"abbreviation":"AHF","molecular_weight":20.0,"idlh_ppm":20,"stel_ppm":3,"tlv_twa_ppm":3},"method":"design-basis default values","release_rate_gps":42272.22,"release_duration_h":0.283,"field_reading":null},"results":[{"distance_miles":0.3,"concentration_ppm":2259.0103,"action":"Shelter"},{"distance_miles":1.0,"concentration_ppm":608.19507,"action":"Shelter"},{"distance_miles":2.0,"concentration_ppm":286.72055,"action":"Shelter"},{"distance_miles":5.0,"concentration_ppm":159.2892,"action":"Shelter"},{"distance_miles":10.0,"concentration_ppm":112.95052,"action":"Shelter"}],"title_variant":"default values","title":"OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES"})";
  const AssessmentLine line = read_assessment_line(older);
  EXPECT_EQ(line.run_id, "");
  EXPECT_EQ(line.kind, "");
  EXPECT_EQ(line.chemical_full_name, "");
  EXPECT_FALSE(line.exercise);
  EXPECT_EQ(line.wind_to_deg, 22.5);
  EXPECT_EQ(line.results[4].concentration_ppm, 112.95052);
  // One of the run's keys makes it a line of the later version, which must have them all.
  json later = json::parse(older);
  later["run_id"] = "5e0c4a1f";
  EXPECT_THROW(read_assessment_line(later.dump()), DamagedLine);
}

// What no screen writes is refused, named by its key; what a later version adds is passed over.
TEST(AssessmentLine, ValuesNoScreenWritesAreRefused) {
  const json whole = json::parse(json_line(testing::default_ahf_assessment()));
  const struct {
    const char* what;
    std::function<void(json&)> change;
    std::string reason;  // empty when the line is read
  } cases[] = {
      {"a direction past 360", [](json& l) { l["meteorology"]["wind_to_deg"] = 400; },
       "meteorology.wind_to_deg is out of range: 400 (0 to 360)"},
      {"a direction below 0", [](json& l) { l["meteorology"]["wind_from_deg"] = -0.5; },
       "meteorology.wind_from_deg is out of range: -0.5 (0 to 360)"},
      {"a distance of 1e9 miles", [](json& l) { l["results"][4]["distance_miles"] = 1e9; },
       "results[4].distance_miles is out of range: 1e+09 (0.3 to 10)"},
      {"a distance the screens do not show", [](json& l) { l["results"][2]["distance_miles"] = 3; },
       "results[2].distance_miles is 3, not 2"},
      {"a negative concentration", [](json& l) { l["results"][0]["concentration_ppm"] = -1; },
       "results[0].concentration_ppm is out of range: -1 (0 to 3.4028235e+38)"},
      {"a concentration no single holds", [](json& l) { l["results"][0]["concentration_ppm"] = 1e39; },
       "results[0].concentration_ppm is out of range"},
      {"a wind of 101 mph", [](json& l) { l["meteorology"]["wind_speed_mph"] = 101; },
       "meteorology.wind_speed_mph is out of range: 101"},
      {"an IDLH no record holds", [](json& l) { l["source"]["chemical"]["idlh_ppm"] = 40000; },
       "source.chemical.idlh_ppm is out of range: 40000"},
      {"an action of no screen", [](json& l) { l["results"][1]["action"] = "Run"; },
       "results[1].action is a text no screen writes"},
      {"a text for a number", [](json& l) { l["meteorology"]["wind_to_deg"] = "22.5"; },
       "meteorology.wind_to_deg is a text, which it cannot be"},
      {"a number for an object", [](json& l) { l["meteorology"] = 1; },
       "meteorology is a number, which it cannot be"},
      {"null for a title", [](json& l) { l["title"] = nullptr; }, "title is null, which it cannot be"},
      {"six rows", [](json& l) { l["results"].push_back(l["results"][0]); }, "results hold more than 5 rows"},
      {"a row that is a number", [](json& l) { l["results"][0] = 1; }, "results hold a number, not rows"},
      {"a key of a later version",
       [](json& l) {
         l["source"]["later"] = {{"a", {1, {{"b", nullptr}}}}};
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json line = whole;
    c.change(line);
    if (c.reason.empty()) {
      EXPECT_NO_THROW(read_assessment_line(line.dump()));
      continue;
    }
    try {
      read_assessment_line(line.dump());
      ADD_FAILURE() << "read";
    } catch (const DamagedLine& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.reason.size()), c.reason);
    }
  }
}

TEST(AssessmentLine, TextsThatAreNoAssessmentAreDamaged) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"kind":"projected result"})", "key 'machine_time' is missing"},
      {"{}", "key 'date' is missing"},
      {"[1, 2]", "not a JSON object"},
      {"\"text\"", "not a JSON object"},
      {R"({"date":"12-23-2026","ti)", "not JSON (at byte 25)"},
      {json_line(testing::default_ahf_assessment()) + "x", "not JSON"},
      {"\x1b[2J", "not JSON (at byte 1)"},  // never quoted back
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(text);
    try {
      read_assessment_line(text);
      ADD_FAILURE() << "read";
    } catch (const DamagedLine& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, reason.size()), reason);
    }
  }
}

// A line of another run is left out of a run's without being read; every other line is read.
TEST(AssessmentLine, ALineOfAnotherRunIsKnownUnread) {
  const std::string line = json_line(testing::mixed_actions_assessment("aaaa1111"));
  json spaced = json::parse(line);
  const std::pair<std::string, bool> cases[] = {
      {line, true},
      {json_line(testing::mixed_actions_assessment("bbbb2222")), false},
      {spaced.dump(1), false},                      // not as the writer writes it: read
      {testing::default_ahf_line(), false},         // an older line names no run
      {R"({"title":"\"run_id\":\"aaaa"})", false},  // quoted in a text, it is no key
      {R"({"run_id":"aaaa1111","title":"x"})", true},
  };
  for (const auto& [text, another] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(names_another_run(text, "bbbb"), another);
  }
  EXPECT_FALSE(names_another_run(line, "aaaa1"));
}

}  // namespace
}  // namespace zq
