#pragma once
// One line of the assessment log as a value: what a result screen showed, with the run it came
// from. Its keys, their JSON shape and the values a screen can give them are described once, in
// the key table of assessment_line.cpp, which both writes a line and reads one back; every reader
// of the log (zqlog, zqmap, the board) takes lines through read_assessment_line.

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zq {

// The five distances of every result, nearest first.
inline constexpr std::array<float, 5> logged_distances_miles{0.3f, 1, 2, 5, 10};

struct DistanceResult {
  double distance_miles = 0;
  double concentration_ppm = 0;
  std::string action;  // "None", "Shelter", "Evacuate", or empty where the screen showed none
};

// The field-sampling team's reading a back-calculated source came from.
struct LoggedFieldReading {
  std::string method;  // "air sample" or "detector tube"
  double reading_ppm = 0;
  double distance_miles = 0;
};

// Numbers are singles widened by their shortest digits (0.283, not 0.28299999237060547).
struct AssessmentLine {
  // Empty (false) in the lines of older versions, which were written before these were kept.
  std::string kind;  // "projected result" or "back-calculated source"
  std::string machine_time;
  std::string date, time;  // the run clock, as the screens show it
  std::string run_id;
  bool exercise = false;
  std::string software_version, host;

  std::string program;  // "ZQPROJ" or "ZQFIELD"
  std::string release;  // "elevated" or "ground"
  // The meteorology of the level shown.
  std::string level;  // "20 m" or "3 m"
  double wind_from_deg = 0, wind_to_deg = 0, wind_speed_mph = 0;
  std::string stability_class, sector;
  double ambient_temp_f = 0;
  // The source.
  std::string accident;            // empty when no design-basis accident was chosen
  std::string chemical;            // its abbreviation
  std::string chemical_full_name;  // empty where none was kept
  double molecular_weight = 0;
  int idlh_ppm = 0, stel_ppm = 0, tlv_twa_ppm = 0;
  std::string method;  // how the source was found
  double release_rate_gps = 0, release_duration_h = 0;
  std::optional<LoggedFieldReading> field_reading;  // ZQFIELD's lines only

  std::array<DistanceResult, 5> results;
  std::string title_variant;  // "field data", "default values" or "plain"
  std::string title;
};

// The line as the log holds it: one JSON object, keys in the table's order, ending in a line feed.
// Texts that are not UTF-8 (a typed name may hold any bytes) have their bad bytes replaced.
std::string json_line(const AssessmentLine& line);

// Why a text is no assessment line: not JSON, not an object, a key missing, a value of another
// kind or one no screen could have written. The reason names keys, never quotes the text.
struct DamagedLine : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Whether the text, as the writer writes a line, names a run other than the one whose id begins
// with `run_id`: such a line need not be read to be left out of that run's. False for a text that
// does not name its run as the writer does (an older line, a damaged one), which is to be read.
bool names_another_run(std::string_view text, std::string_view run_id);

// Reads one line (without its line feed) by the key table, building no tree of the JSON. Keys of
// a later version are skipped. A line with none of the run's keys is an older version's, read
// with them absent; any other missing key makes it damaged. Throws DamagedLine.
AssessmentLine read_assessment_line(std::string_view text);

}  // namespace zq
