// The CAP 1.2 alert read back with libxml2: its elements in the order of the schema, the values a
// public-warning system acts on, the band polygons, and an update of the run's alert before it.
#include "zqmap/cap_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "testing/assessment_lines.h"
#include "testing/xml_reader.h"
#include "zqmap/writable_text.h"

namespace zq::zqmap {
namespace {

// The sequences of CAP-v1.2.xsd, every element each may hold, in the schema's order.
const std::vector<std::string> alert_order = {
    "identifier", "sender", "sent", "status",     "msgType",   "source", "scope",    "restriction",
    "addresses",  "code",   "note", "references", "incidents", "info",   "Signature"};
const std::vector<std::string> info_order = {
    "language",    "category",    "event",     "responseType", "urgency",   "severity",   "certainty",
    "audience",    "eventCode",   "effective", "onset",        "expires",   "senderName", "headline",
    "description", "instruction", "web",       "contact",      "parameter", "resource",   "area"};
const std::vector<std::string> area_order = {"areaDesc", "polygon",  "circle",
                                             "geocode",  "altitude", "ceiling"};

// The children in the schema's order: each at or after the one before it (repeated ones together).
void expect_in_schema_order(const std::vector<std::string>& children, const std::vector<std::string>& order) {
  std::size_t at = 0;
  for (const std::string& child : children) {
    const auto found = std::find(order.begin() + static_cast<long>(at), order.end(), child);
    ASSERT_NE(found, order.end()) << child << " is out of order or not in the schema";
    at = static_cast<std::size_t>(found - order.begin());
  }
}

class Cap : public testing::XmlReader {
 public:
  explicit Cap(const std::string& text) : XmlReader(text, "c", std::string(cap_namespace).c_str()) {}
};

const Site site{39.74, -75.53, "Riverside Works"};
constexpr const char* sender = "plant@example.org";

std::string alert(const Assessment& a, const Assessment* previous = nullptr, const Site& at = site) {
  return cap_alert(at, a, threat_zones(at, a), sender, previous);
}

TEST(CapAlert, ElementsInTheSchemaOrderWithTheirValues) {
  // Evacuate at 0.3 mile, Shelter at 1, none given at 2, None beyond; an exercise.
  const Assessment a = read_assessment(testing::mixed_actions_line("5e0c4a1f9b2d47e8"), 7);
  const Cap cap(alert(a));
  ASSERT_TRUE(cap.parsed());
  const auto alerts = cap.children("/c:alert");
  ASSERT_EQ(alerts.size(), 1u);
  expect_in_schema_order(alerts[0], alert_order);
  const auto infos = cap.children("/c:alert/c:info");
  ASSERT_EQ(infos.size(), 2u);
  for (const auto& info : infos) expect_in_schema_order(info, info_order);
  for (const auto& area : cap.children("//c:area")) expect_in_schema_order(area, area_order);

  EXPECT_EQ(cap.text("/c:alert/c:identifier"), "ZEPHRAX-5e0c4a1f9b2d47e8-7");
  EXPECT_EQ(cap.text("/c:alert/c:sender"), sender);
  EXPECT_EQ(cap.text("/c:alert/c:sent"), "2026-12-25T19:58:36-00:00") << "UTC as -00:00";
  EXPECT_EQ(cap.text("/c:alert/c:status"), "Exercise");
  EXPECT_EQ(cap.text("/c:alert/c:msgType"), "Alert");
  EXPECT_EQ(cap.text("/c:alert/c:scope"), "Public");
  EXPECT_TRUE(cap.texts("/c:alert/c:references").empty());

  const struct {
    const char *response, *severity;
    std::size_t areas;
  } expected[] = {{"Evacuate", "Extreme", 1}, {"Shelter", "Severe", 1}};
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(expected[n].response);
    const std::string info = "/c:alert/c:info[" + std::to_string(n + 1) + "]";
    EXPECT_EQ(cap.text(info + "/c:responseType"), expected[n].response);
    EXPECT_EQ(cap.text(info + "/c:severity"), expected[n].severity);
    EXPECT_EQ(cap.text(info + "/c:urgency"), "Immediate");
    EXPECT_EQ(cap.text(info + "/c:certainty"), "Likely") << "a projection from default values";
    EXPECT_EQ(cap.text(info + "/c:senderName"), "Riverside Works");
    EXPECT_TRUE(cap.text(info + "/c:headline").starts_with("EXERCISE EXERCISE EXERCISE"));
    EXPECT_NE(cap.text(info + "/c:instruction"), "");
    EXPECT_EQ(cap.text(info + "/c:parameter[c:valueName='chemical']/c:value"), "NH3");
    EXPECT_EQ(cap.texts(info + "/c:area").size(), expected[n].areas);
  }
}

struct Pair {
  double latitude, longitude;
};

std::vector<Pair> pairs_of(const std::string& polygon) {
  std::vector<Pair> pairs;
  std::istringstream words(polygon);
  for (std::string word; words >> word;) {
    const std::size_t comma = word.find(',');
    pairs.push_back({std::stod(word.substr(0, comma)), std::stod(word.substr(comma + 1))});
  }
  return pairs;
}

// Each band of an action is an area whose polygon is the band: WGS84 latitude,longitude pairs,
// closed, at least four; a band cut at the antimeridian is one polygon per part.
TEST(CapAlert, PolygonsAreTheBands) {
  nlohmann::json all_shelter = nlohmann::json::parse(testing::mixed_actions_line());
  for (auto& row : all_shelter["results"]) row["action"] = "Shelter";
  all_shelter["meteorology"]["wind_to_deg"] = 90;
  const Assessment a = read_assessment(all_shelter.dump(), 1);
  for (const Site& at : {site, Site{-16.8, 179.99, "Island Works"}}) {
    SCOPED_TRACE(at.name);
    const ThreatZones zones = threat_zones(at, a);
    const Cap cap(cap_alert(at, a, zones, sender, nullptr));
    ASSERT_TRUE(cap.parsed());
    ASSERT_EQ(cap.texts("//c:area").size(), 5u);
    for (int band = 0; band < 5; ++band) {
      const std::vector<std::string> polygons =
          cap.texts("//c:info/c:area[" + std::to_string(band + 1) + "]/c:polygon");
      ASSERT_EQ(polygons.size(), zones.bands[band].parts.size());
      for (std::size_t part = 0; part < polygons.size(); ++part) {
        const std::vector<Pair> pairs = pairs_of(polygons[part]);
        ASSERT_GE(pairs.size(), 4u);
        EXPECT_EQ(pairs.front().latitude, pairs.back().latitude);
        EXPECT_EQ(pairs.front().longitude, pairs.back().longitude);
        for (const Pair& p : pairs) {
          EXPECT_LE(std::abs(p.latitude), 90);
          EXPECT_LE(std::abs(p.longitude), 180);
        }
        // Latitude first: the band's own first vertex.
        EXPECT_NEAR(pairs.front().latitude, zones.bands[band].parts[part].front().latitude, 1e-6);
        EXPECT_NEAR(pairs.front().longitude, zones.bands[band].parts[part].front().longitude, 1e-6);
      }
    }
    EXPECT_EQ(cap.texts("//c:area[2]/c:polygon").size(), at.longitude > 179 ? 2u : 1u)
        << "cut at the antimeridian";
  }
}

// What the assessment was and what it calls for change the alert's codes.
TEST(CapAlert, StatusCertaintyAndAnAssessmentWithoutActions) {
  nlohmann::json line = nlohmann::json::parse(testing::mixed_actions_line("abcd", false));
  line["title"] = "OFFSITE DOSE PROJECTION FOR GROUND RELEASE USING FIELD DATA";
  const Cap field(alert(read_assessment(line.dump(), 1)));
  EXPECT_EQ(field.text("/c:alert/c:status"), "Actual");
  EXPECT_EQ(field.texts("//c:info/c:certainty"), (std::vector<std::string>{"Observed", "Observed"}));
  EXPECT_FALSE(field.text("//c:info[1]/c:headline").starts_with("EXERCISE"));

  for (auto& row : line["results"]) row["action"] = "None";
  const Cap none(alert(read_assessment(line.dump(), 1)));
  ASSERT_TRUE(none.parsed());
  EXPECT_TRUE(none.texts("//c:info").empty());
  EXPECT_NE(none.text("/c:alert/c:note"), "(0 found)");
  expect_in_schema_order(none.children("/c:alert")[0], alert_order);
}

// A later assessment of the run updates the alert of the one before it, by its sender,
// identifier and sent time.
TEST(CapAlert, ALaterAssessmentOfTheRunIsAnUpdate) {
  const Assessment first = read_assessment(testing::mixed_actions_line("abcd"), 2);
  nlohmann::json later_line = nlohmann::json::parse(testing::mixed_actions_line("abcd"));
  later_line["machine_time"] = "2026-12-25T20:10:00+01:00";
  const Assessment later = read_assessment(later_line.dump(), 5);
  const Cap cap(alert(later, &first));
  EXPECT_EQ(cap.text("/c:alert/c:msgType"), "Update");
  EXPECT_EQ(cap.text("/c:alert/c:sent"), "2026-12-25T20:10:00+01:00");
  EXPECT_EQ(cap.text("/c:alert/c:references"), "plant@example.org,ZEPHRAX-abcd-2,2026-12-25T19:58:36-00:00");
  expect_in_schema_order(cap.children("/c:alert")[0], alert_order);
}

TEST(CapAlert, Refusals) {
  const Assessment a = read_assessment(testing::mixed_actions_line(), 3);
  Assessment no_run = a, no_time = a, odd_run = a, bell = a;
  no_run.run_id = "";
  no_time.machine_time = "";
  odd_run.run_id = "abc def";
  bell.title = "TITLE\a";
  const struct {
    const char* what;
    const Assessment& assessment;
    std::string sender;
    const char* origin;
  } refusals[] = {
      {"no sender", a, "", "board.sender"},
      {"a sender with a space", a, "plant works", "board.sender"},
      {"a sender with a comma", a, "a,b", "board.sender"},
      {"a sender with a bell", a, "plant\a", "board.sender"},
      {"no run id", no_run, sender, "run_id"},
      {"a run id not of hexadecimal digits", odd_run, sender, "run_id"},
      {"no machine time", no_time, sender, "machine_time"},
      {"a bell in the title", bell, sender, "title"},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.what);
    try {
      cap_alert(site, r.assessment, threat_zones(site, r.assessment), r.sender, nullptr);
      ADD_FAILURE() << "written";
    } catch (const UnwritableText& e) {
      EXPECT_EQ(e.origin.name, r.origin);
    }
  }
}

}  // namespace
}  // namespace zq::zqmap
