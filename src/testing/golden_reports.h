#pragma once
// For the tests: printer streams printed by the programs themselves, one of
// each printed report of the system, each with the text zqprint is to make of
// it (in golden/).

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "crosswind/crosswind_program.h"
#include "field/field_program.h"
#include "meteo/meteo_program.h"
#include "projection/projection_program.h"
#include "testing/harness.h"
#include "testing/records.h"
#include "track/track_program.h"

namespace zq::zqprint::golden {

// The meteorological report of a first assessment with the default meteorology.
inline std::string meteorological_report() {
  testing::Harness h;
  testing::first_pass(h.record);
  h.keys.press(' ').press('y');
  h.run<meteo::MeteoProgram>();
  return h.printed();
}

// The Emergency Director report of the AHF transfer break with its default values: the header,
// the copy of the result screen and the closing rule.
inline std::string emergency_director_report() {
  testing::Harness h;
  testing::projected_result(h.record, dispersion::ReleaseLevel::elevated,
                            projection::TitleVariant::default_values);
  h.record.printer_flag = "";
  h.keys.press(' ');
  h.run<projection::ProjectionProgram>();
  return h.printed();
}

// The field-sampling result screen of an air sample of 10 ppm one mile out, copied with its form
// feed.
inline std::string field_sampling_copy() {
  testing::Harness h;
  testing::field_sampling_hand_over(h.record);
  h.keys.type("1").type("10\r").type("1\r").type("n").type("2\r").press(' ');
  h.run<field::FieldProgram>();
  return h.printed();
}

// The crosswind grid of AHF at 50, 100, 0, 20 and 10 ppm on the centreline.
inline std::string crosswind_printout() {
  testing::Harness h;
  testing::crosswind_after_result(h.record);
  h.keys.type("  ");  // past the introduction and the grid
  h.run<crosswind::CrosswindProgram>();
  return h.printed();
}

// The plume display of the NH3 tank rupture (a ground release) started at 14:00: the heading,
// one F3 copy and the final copy.
inline std::string plume_display_copies() {
  testing::Harness h;
  testing::plume_display_source(h.record, dispersion::ReleaseLevel::ground, Style::colour, true);
  h.keys.press(' ').type("14:00").enter().press(key_f3).type("  ");
  h.run<track::TrackProgram>();
  return h.printed();
}

struct Report {
  std::string name;  // also the name of its text in golden/
  std::string (*print)();
};

inline const std::vector<Report> reports = {
    {"meteorological_report", meteorological_report},
    {"emergency_director_report", emergency_director_report},
    {"field_sampling_copy", field_sampling_copy},
    {"crosswind_printout", crosswind_printout},
    {"plume_display_copies", plume_display_copies},
};

inline std::vector<std::string> expected_text(const std::string& name) {
  std::ifstream file(std::filesystem::path(ZQPRINT_GOLDEN_DIR) / (name + ".txt"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

}  // namespace zq::zqprint::golden
