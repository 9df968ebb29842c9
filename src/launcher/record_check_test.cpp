#include "launcher/record_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "meteo/meteo_program.h"
#include "meteo/wind.h"
#include "projection/projection_program.h"
#include "testing/harness.h"
#include "testing/records.h"

namespace zq {
namespace {

using testing::Harness;

// A record as a whole first assessment leaves it: meteorology confirmed, a design-basis
// accident's result computed.
SharedRecord assessed_record() {
  Harness h;
  testing::first_pass(h.record);
  h.record.printer_flag = "OK";
  h.keys.press(' ').type("y");
  h.run<meteo::MeteoProgram>();
  h.keys.press(' ').type("11").press(' ');
  h.run<projection::ProjectionProgram>();
  return h.record;
}

TEST(RecordCheck, WhatTheProgramsStoreIsPlausible) {
  EXPECT_EQ(implausible_value(SharedRecord{}), std::nullopt);  // a run not yet past the start-up
  const SharedRecord assessed = assessed_record();
  ASSERT_GT(assessed.conc_0_3mi, 0);
  EXPECT_EQ(implausible_value(assessed), std::nullopt);
}

TEST(RecordCheck, ValuesNoProgramWouldStoreAreRefused) {
  const struct {
    const char* field;
    std::function<void(SharedRecord&)> damage;
  } cases[] = {
      {"wind_speed_3m", [](SharedRecord& r) { meteo::set_wind_speed(r, meteo::ReleaseLevel::ground, -5); }},
      {"wind_speed_20m",
       [](SharedRecord& r) { meteo::set_wind_speed(r, meteo::ReleaseLevel::elevated, 1e-40f); }},
      {"wind_speed_20m_ms", [](SharedRecord& r) { r.wind_speed_20m_ms = 9; }},
      {"wind_speed_3m", [](SharedRecord& r) { r.wind_speed_3m = std::nanf(""); }},
      {"conc_1mi", [](SharedRecord& r) { r.conc_1mi = INFINITY; }},
      {"wind_from_20m", [](SharedRecord& r) { r.wind_from_20m = 361; }},
      {"delta_t_10m", [](SharedRecord& r) { r.delta_t_10m = 5.5f; }},
      {"sigma_theta_3m", [](SharedRecord& r) { r.sigma_theta_3m = -1; }},
      {"ambient_temp_f", [](SharedRecord& r) { r.ambient_temp_f = 121; }},
      {"molecular_weight", [](SharedRecord& r) { r.molecular_weight = -17; }},
      {"table_b", [](SharedRecord& r) { (*r.table_b)[2][0] = std::nanf(""); }},
      {"stability_ground", [](SharedRecord& r) { r.stability_ground = std::string(80, 'D'); }},
      {"chemical_abbrev", [](SharedRecord& r) { r.chemical_abbrev = std::string(53, 'X'); }},
      {"pass_flag", [](SharedRecord& r) { r.pass_flag = "1234"; }},
  };
  for (const auto& c : cases) {
    SharedRecord record = assessed_record();
    c.damage(record);
    std::optional<std::string> fault = implausible_value(record);
    ASSERT_TRUE(fault.has_value()) << c.field;
    EXPECT_EQ(fault->substr(0, fault->find(':')), c.field) << *fault;
  }
}

}  // namespace
}  // namespace zq
