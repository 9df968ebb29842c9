#pragma once
// One assessment of the log (assessments.jsonl): what a result screen showed, read back from its
// JSON line, and the choice of the line to map.

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zq::zqmap {

struct DistanceResult {
  double distance_miles = 0;
  double concentration_ppm = 0;
  std::string action;  // "None", "Shelter", "Evacuate", or empty where the screen showed none
};

struct Assessment {
  int line_number = 0;  // in the log, from 1
  std::string date, time;
  std::string machine_time, run_id, kind;  // empty in logs written before they were kept
  bool exercise = false;
  std::string program, release, title;
  double wind_from_deg = 0, wind_to_deg = 0, wind_speed_mph = 0;
  std::string stability_class, sector;
  std::string accident;  // empty when no design-basis accident was chosen
  std::string chemical;
  int idlh_ppm = 0, stel_ppm = 0, tlv_twa_ppm = 0;
  double release_rate_gps = 0, release_duration_h = 0;
  std::array<DistanceResult, 5> results;
};

struct AssessmentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The line chosen: the last of the log, or of one run (its id or a beginning of it); --index
// counts from 1 among those.
struct Selection {
  std::optional<std::string> run;
  std::optional<long> index;
};

// Throws AssessmentError for an empty log, a damaged line that the choice reaches, or a choice
// that no line answers; log_name names the log in the message.
Assessment select_assessment(std::string_view log, const Selection& selection, std::string_view log_name);

// One line read; throws AssessmentError when it is not an assessment.
Assessment read_assessment(std::string_view line, int line_number);

}  // namespace zq::zqmap
