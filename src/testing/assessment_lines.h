#pragma once
// Assessments for the tests of the log and its readers, made by the log's writer from records:
// the default AHF assessment as ZQPROJ shows it, and one of each protective action; and their
// lines in the log.

#include <nlohmann/json.hpp>
#include <string>

#include "log/assessment_log.h"
#include "record/record.h"
#include "testing/harness.h"

namespace zq::testing {

// The AHF transfer break of the default meteorology as its result screen shows it: from 22.5
// degrees at 4 mph, class C, toward the NNE; design-basis default values; Shelter at every distance.
inline SharedRecord default_ahf_record() {
  SharedRecord r;
  r.wind_from_20m = 22.5f;
  r.wind_to_20m = 22.5f;
  r.wind_speed_20m = 4;
  r.stability_elevated = "  C/SLIGHTLY UNSTABLE";
  r.sector_elevated = "NNE";
  r.ambient_temp_f = 62;
  r.accident_id = "1";
  r.user_source_flag = "NO";
  r.air_sample_mark = "2";
  r.draeger_mark = "1";
  r.chemical_abbrev = "AHF";
  r.chemical_full_name = "Anhydrous Hydrogen Flouride";
  r.molecular_weight = 20;
  r.idlh_ppm = 20;
  r.stel_ppm = 3;
  r.tlv_twa_ppm = 3;
  r.release_rate_gps = 42272.22f;
  r.release_duration_h = 0.283f;
  r.conc = {2259.0103f, 608.19507f, 286.72055f, 159.2892f, 112.95052f};
  return r;
}

inline ShownResult default_values_result(std::array<std::string_view, 5> actions) {
  return {.program = ProgramId::projection,
          .elevated_release = true,
          .title_variant = "default values",
          .title = "  OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES",
          .actions = actions,
          .field_reading = std::nullopt};
}

// The run as the tests of the readers know it: the time of day and the run id they look for.
inline AssessmentLine logged(const SharedRecord& record, const ShownResult& shown, const std::string& run_id,
                             bool exercise) {
  const RunClock clock{0, fixed_now};
  AssessmentLine line = logged_assessment(
      record, clock, shown,
      {.run_id = run_id, .software_version = "0.1.0", .host = "plant-pc", .exercise = exercise});
  line.date = "12-23-2026";
  line.time = "19:58:36";
  line.machine_time = "2026-12-25T19:58:36+00:00";
  return line;
}

inline AssessmentLine default_ahf_assessment(const std::string& run_id = "5e0c4a1f9b2d47e8",
                                             bool exercise = false) {
  return logged(default_ahf_record(),
                default_values_result({"Shelter", "Shelter", "Shelter", "Shelter", "Shelter"}), run_id,
                exercise);
}

// Ammonia toward the east-south-east with every action and, at 2 miles, the empty row of a
// concentration at the IDLH itself; an exercise's unless told.
inline AssessmentLine mixed_actions_assessment(const std::string& run_id = "5e0c4a1f9b2d47e8",
                                               bool exercise = true) {
  SharedRecord r = default_ahf_record();
  r.wind_from_20m = 292.5f;
  r.wind_to_20m = 112.5f;
  r.sector_elevated = "ESE";
  r.accident_id = "2";
  r.chemical_abbrev = "NH3";
  r.chemical_full_name = "Anhydrous Ammonia";
  r.molecular_weight = 17;
  r.idlh_ppm = 500;
  r.stel_ppm = 50;
  r.tlv_twa_ppm = 25;
  r.conc = {9000, 2400, 500, 120, 40};
  return logged(r, default_values_result({"Evacuate", "Shelter", "", "None", "None"}), run_id, exercise);
}

// The default AHF assessment's line as a version before the run was kept wrote it: without the
// kind, the machine time, the run, the software, the host and the chemical's full name.
inline std::string default_ahf_line() {
  nlohmann::ordered_json line = nlohmann::ordered_json::parse(json_line(default_ahf_assessment()));
  for (const char* key : {"kind", "machine_time", "run_id", "exercise", "software_version", "host"})
    line.erase(key);
  line["source"]["chemical"].erase("full_name");
  return line.dump() + "\n";
}

inline std::string mixed_actions_line(const std::string& run_id = "5e0c4a1f9b2d47e8", bool exercise = true) {
  return json_line(mixed_actions_assessment(run_id, exercise));
}

}  // namespace zq::testing
