#pragma once
// Assessment log lines for the tests of zqmap: the default AHF assessment as the log writes it,
// and one of each protective action with the keys of a run id, an exercise and the machine time.

#include <nlohmann/json.hpp>
#include <string>

namespace zq::testing {

inline std::string default_ahf_line() {
  return R"({"date":"12-23-2026","time":"19:58:36","program":"ZQPROJ","release":"elevated","meteorology":{"level":"20 m","wind_from_deg":22.5,"wind_to_deg":22.5,"wind_speed_mph":4.0,"stability_class":"C/SLIGHTLY UNSTABLE","sector":"NNE","ambient_temp_f":62.0},"source":{"accident":"AHF Transfer Break","chemical":{"abbreviation":"AHF","molecular_weight":20.0,"idlh_ppm":20,"stel_ppm":3,"tlv_twa_ppm":3},"method":"design-basis default values","release_rate_gps":42272.22,"release_duration_h":0.283,"field_reading":null},"results":[{"distance_miles":0.3,"concentration_ppm":2259.0103,"action":"Shelter"},{"distance_miles":1.0,"concentration_ppm":608.19507,"action":"Shelter"},{"distance_miles":2.0,"concentration_ppm":286.72055,"action":"Shelter"},{"distance_miles":5.0,"concentration_ppm":159.2892,"action":"Shelter"},{"distance_miles":10.0,"concentration_ppm":112.95052,"action":"Shelter"}],"title_variant":"default values","title":"OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES"})"
         "\n";
}

// Ammonia toward the east-south-east with every action and, at 2 miles, the empty row of a
// concentration at the IDLH itself; with a run id, an exercise mark and the machine time.
inline std::string mixed_actions_line(const std::string& run_id = "5e0c4a1f9b2d47e8", bool exercise = true) {
  nlohmann::ordered_json line = nlohmann::ordered_json::parse(default_ahf_line());
  line["kind"] = "projected result";
  line["machine_time"] = "2026-12-25T19:58:36+00:00";
  line["run_id"] = run_id;
  line["exercise"] = exercise;
  line["meteorology"]["wind_from_deg"] = 292.5;
  line["meteorology"]["wind_to_deg"] = 112.5;
  line["meteorology"]["sector"] = "ESE";
  line["source"]["chemical"] = {{"abbreviation", "NH3"},
                                {"molecular_weight", 17.0},
                                {"idlh_ppm", 500},
                                {"stel_ppm", 50},
                                {"tlv_twa_ppm", 25}};
  const double ppm[] = {9000, 2400, 500, 120, 40};
  const char* actions[] = {"Evacuate", "Shelter", "", "None", "None"};
  for (int d = 0; d < 5; ++d) {
    line["results"][d]["concentration_ppm"] = ppm[d];
    line["results"][d]["action"] =
        *actions[d] ? nlohmann::ordered_json(actions[d]) : nlohmann::ordered_json(nullptr);
  }
  return line.dump() + "\n";
}

}  // namespace zq::testing
