#pragma once
// For the tests: printer streams printed by the programs themselves, each with
// the text zqprint is to make of it (in golden/).

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "meteo/meteo_program.h"
#include "projection/projection_program.h"
#include "projection/test_support.h"
#include "testing/harness.h"

namespace zq::zqprint::golden {

// The meteorological report of a first assessment with the default meteorology.
inline std::string meteorological_report() {
  testing::Harness h;
  h.record.pass_flag = "1";
  h.record.monitor_flag = "GOOD";
  h.record.disk_arrangement = "3";
  h.keys.press(' ').press('y');
  h.run<meteo::MeteoProgram>();
  return h.printed();
}

// The Emergency Director report of the AHF transfer break with its default values: the header,
// the copy of the result screen and the closing rule.
inline std::string emergency_director_report() {
  testing::Harness h;
  projection::set_up_result(h.record, dispersion::ReleaseLevel::elevated,
                            projection::TitleVariant::default_values);
  h.record.printer_flag = "";
  h.keys.press(' ');
  h.run<projection::ProjectionProgram>();
  return h.printed();
}

struct Report {
  std::string name;  // also the name of its text in golden/
  std::string (*print)();
};

inline const std::vector<Report> reports = {
    {"meteorological_report", meteorological_report},
    {"emergency_director_report", emergency_director_report},
};

inline std::vector<std::string> expected_text(const std::string& name) {
  std::ifstream file(std::filesystem::path(ZQPRINT_GOLDEN_DIR) / (name + ".txt"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

}  // namespace zq::zqprint::golden
