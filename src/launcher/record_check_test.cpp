#include "launcher/record_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "accidents/chemicals.h"
#include "launcher/record_fields.h"
#include "meteo/meteo_program.h"
#include "meteo/wind.h"
#include "projection/projection_program.h"
#include "record/clock.h"
#include "testing/harness.h"
#include "testing/records.h"

namespace zq {
namespace {

using testing::Harness;

// A record as a whole first assessment leaves it: meteorology confirmed, a design-basis
// accident's result computed.
SharedRecord assessed_record() {
  // One harness runs both programs, so the projection starts from the record the meteorology left.
  // Each run's keys are queued before it starts.
  Harness h;
  testing::first_pass(h.record);
  h.record.printer_flag = "OK";
  h.keys.press(' ').type("y");
  h.run<meteo::MeteoProgram>();
  h.keys.press(' ').type("11").press(' ');
  h.run<projection::ProjectionProgram>();
  return h.record;
}

// The program name matters to the check: under the default ZQPROJ an empty disk_arrangement is
// refused, under ZQSTART it passes.
SavedRun saved_in(const SharedRecord& record, std::string program = "ZQPROJ") {
  return SavedRun{record, {}, std::move(program), 0, "", false, false};
}

// As a resume meets it: written, sealed and read back, then checked.
std::optional<std::string> fault_on_resume(const SavedRun& run) {
  // The decoder gives either a run or a reason. The reason gets the prefix "unreadable", which is
  // no field's name, so a run that fails to decode cannot pass for the refusal a test expects.
  auto decoded = state_format::decode(state_format::encode(run));
  if (auto* reason = std::get_if<std::string>(&decoded)) return "unreadable: " + *reason;
  return implausible_value(std::get<SavedRun>(decoded));
}

// The part of a fault before its colon: the field it names.
std::string field_of(const std::optional<std::string>& fault) {
  // No fault gives an empty string, which matches no field. "table_b: not the table its program
  // fills" gives "table_b".
  return fault ? fault->substr(0, fault->find(':')) : "";
}

TEST(RecordCheck, WhatTheProgramsStoreIsPlausible) {
  // A run not yet past the start-up, and one started directly in another program.
  EXPECT_EQ(implausible_value(saved_in(SharedRecord{}, "ZQSTART")), std::nullopt);
  // Started outside ZQSTART, a record must already have its disk_arrangement; everything else here
  // is still in its first state.
  SharedRecord direct;
  direct.disk_arrangement = "3";
  EXPECT_EQ(implausible_value(saved_in(direct, "ZQMETEO")), std::nullopt);
  const SharedRecord assessed = assessed_record();
  // Makes sure the programs really computed a result; otherwise the next check might only prove
  // that an unfinished record passes.
  ASSERT_GT(assessed.conc[0], 0);
  EXPECT_EQ(fault_on_resume(saved_in(assessed)), std::nullopt);
}

// The manual-input form reads its numbers as typed, so negative durations, rates and limits
// are the operator's own values, and a run holding them resumes.
TEST(RecordCheck, ValuesTypedOnTheManualInputFormResume) {
  Harness h;
  h.record = assessed_record();
  h.record.recalc_start = "4";  // straight to the method menu
  h.keys.press('2').press(manual_chemical_menu_key);
  for (std::string_view answer :
       {"Vented gas", "-29", "-32768", "-32768", "-0.1", "32767", "-1", "0", "3e30", "É"})
    h.keys.type(answer).enter();
  h.run<projection::ProjectionProgram>();
  ASSERT_EQ(h.record.release_duration_h, -1);
  ASSERT_EQ(h.record.idlh_ppm, -32768);
  ASSERT_LT(h.record.release_rate_gps, 0);
  ASSERT_LT(h.record.conc[1], 0);
  EXPECT_EQ(fault_on_resume(saved_in(h.record)), std::nullopt);
}

// Each case damages one assessed run and names the field the fault must report. Where a source has
// followers, as the wind speeds do, the source must still be the one named, which rests on the
// check's two passes. The wind speed of 1e-40 is not 0, so it cannot count as unwritten.
TEST(RecordCheck, ValuesNoProgramWouldStoreAreRefused) {
  const struct {
    const char* field;
    std::function<void(SavedRun&)> damage;
  } cases[] = {
      {"wind_speed_3m",
       [](SavedRun& s) { meteo::set_wind_speed(s.record, meteo::ReleaseLevel::ground, -5); }},
      {"wind_speed_20m",
       [](SavedRun& s) { meteo::set_wind_speed(s.record, meteo::ReleaseLevel::elevated, 1e-40f); }},
      {"wind_speed_20m_ms", [](SavedRun& s) { s.record.wind_speed_20m_ms = 9; }},
      {"wind_speed_3m", [](SavedRun& s) { s.record.wind_speed_3m = std::nanf(""); }},
      {"conc_1mi", [](SavedRun& s) { s.record.conc[1] = INFINITY; }},
      {"wind_from_20m", [](SavedRun& s) { s.record.wind_from_20m = 361; }},
      {"delta_t_10m", [](SavedRun& s) { s.record.delta_t_10m = 5.5f; }},
      {"sigma_theta_3m", [](SavedRun& s) { s.record.sigma_theta_3m = -1; }},
      {"ambient_temp_f", [](SavedRun& s) { s.record.ambient_temp_f = 121; }},
      {"molecular_weight", [](SavedRun& s) { s.record.molecular_weight = -17; }},
      {"table_b", [](SavedRun& s) { (*s.record.table_b)[2][0] = std::nanf(""); }},
      {"stability_ground", [](SavedRun& s) { s.record.stability_ground = std::string(80, 'D'); }},
      {"chemical_abbrev", [](SavedRun& s) { s.record.chemical_abbrev = std::string(53, 'X'); }},
      {"pass_flag", [](SavedRun& s) { s.record.pass_flag = "1234"; }},
      // What independent checks resumed with before.
      {"stability_elevated", [](SavedRun& s) { s.record.stability_elevated = "Z/NO SUCH CLASS"; }},
      {"stability_ground", [](SavedRun& s) { s.record.stability_ground = ""; }},
      {"sector_elevated", [](SavedRun& s) { s.record.sector_elevated = "XYZ"; }},
      {"accident_id", [](SavedRun& s) { s.record.accident_id = "9"; }},
      {"disk_arrangement", [](SavedRun& s) { s.record.disk_arrangement = ""; }},
      {"disk_arrangement", [](SavedRun& s) { s.record.disk_arrangement = "7"; }},
      {"disk_arrangement", [](SavedRun& s) { s.record.disk_arrangement = "9"; }},
      {"monitor_flag", [](SavedRun& s) { s.record.monitor_flag = "Z"; }},
      {"clock_offset_seconds",
       [](SavedRun& s) { s.clock_offset_seconds = std::numeric_limits<int64_t>::min(); }},
      {"clock_offset_seconds",
       [](SavedRun& s) { s.clock_offset_seconds = std::numeric_limits<int64_t>::max(); }},
      {"chemical_abbrev", [](SavedRun& s) { s.record.chemical_abbrev = "\x1b]0;X"; }},
      {"chemical_abbrev",
       [](SavedRun& s) {
         // The literal is split because a hex escape takes every hex digit after it: written as
         // one string, the 2 would become part of the escape.
         s.record.chemical_abbrev =
             "A\xc2\x9b"
             "2J";
       }},
      {"chemical_abbrev", [](SavedRun& s) { s.record.chemical_abbrev = "\xc0\xaf\xff"; }},
  };
  const SharedRecord assessed = assessed_record();
  for (const auto& c : cases) {
    // A new copy for each case, so damage does not add up from one to the next.
    SavedRun run = saved_in(assessed);
    c.damage(run);
    const std::optional<std::string> fault = fault_on_resume(run);
    // Must be an ASSERT, since the next line dereferences the fault. It ends the test, so the
    // cases after a failing one are not tried.
    ASSERT_TRUE(fault.has_value()) << c.field;
    EXPECT_EQ(field_of(fault), c.field) << *fault;
  }
}

// ---- every field, from the table, just inside and just outside what its screens store

struct Probe {
  // A single value to try: what describes it in failure messages, set writes it into a run, and
  // accepted says which way the check must decide.
  std::string what;
  std::function<void(SavedRun&)> set;
  bool accepted;
};

// Gives a different text of the same length, so a refusal cannot come from the width: "1" becomes
// "~", and a text already ending in "~" ends in "}". The text must not be empty, as back() needs a
// last character.
std::string last_changed(std::string text) {
  text.back() = text.back() == '~' ? '}' : '~';
  return text;
}

// The next single down: below(0) is the negative number closest to zero. Only from the smallest
// positive single does the step land on +0, which a field may accept as unwritten, so there it
// takes one step more.
float below(float x) {
  const float next = std::nextafter(x, -INFINITY);
  return next == 0 && !std::signbit(next) ? std::nextafter(next, -INFINITY) : next;  // not the first state
}
float above(float x) { return std::nextafter(x, INFINITY); }

// The field is captured by reference and the value by copy. The reference stays good because the
// rows live in the static table behind record_fields().
template <class Field, class Value>
Probe probe(const Field& field, std::string what, Value value, bool accepted) {
  return {std::move(what), [&field, value](SavedRun& s) { field.of(s.record) = value; }, accepted};
}

std::vector<Probe> probes(const TextField& f, const SharedRecord& base) {
  std::vector<Probe> list;
  if (const auto* one_of = std::get_if<OneOf>(&f.values)) {
    for (std::string_view text : one_of->texts) {
      list.push_back(probe(f, "\"" + std::string(text) + "\"", std::string(text), true));
      // Replacing the last character leaves a text of allowed width, so only the list can refuse
      // it.
      list.push_back(
          probe(f, "near miss of \"" + std::string(text) + "\"", last_changed(std::string(text)), false));
    }
  } else if (const auto* follows = std::get_if<FollowsText>(&f.values)) {
    // Derived from the base record, not from the run under test. The base must yield a text that
    // is not empty, or last_changed() has no character to replace.
    const std::string derived(follows->text(base));
    list.push_back(probe(f, "as derived", derived, true));
    list.push_back(probe(f, "near miss", last_changed(derived), false));
  } else {
    list.push_back(probe(f, "as wide as the form", std::string(f.width, 'X'), true));
    std::string accented;
    // Two bytes to each character in UTF-8: at a width of 10 this makes 20 bytes, which pass only
    // if the width is counted in characters.
    for (std::size_t i = 0; i < f.width; ++i) accented += "é";
    list.push_back(probe(f, "accented, as wide", accented, true));
    list.push_back(probe(f, "one wider", std::string(f.width + 1, 'X'), false));
    // Two characters long, so that the control byte and not the width is the cause of refusal.
    list.push_back(probe(f, "a control byte", std::string("A\x07"), false));
  }
  return list;
}

std::vector<Probe> probes(const SingleField& f, const SharedRecord& base) {
  std::vector<Probe> list;
  if (const auto* within = std::get_if<Within>(&f.values)) {
    list.push_back(probe(f, "least", within->range.min, true));
    list.push_back(probe(f, "greatest", within->range.max, true));
    // The nearest singles outside the range, so a bound that is off by the smallest possible step
    // still shows.
    list.push_back(probe(f, "below the least", below(within->range.min), false));
    list.push_back(probe(f, "above the greatest", above(within->range.max), false));
  } else if (const auto* follows = std::get_if<FollowsSingle>(&f.values)) {
    const float derived = follows->value(base);
    list.push_back(probe(f, "as derived", derived, true));
    // One step away, which a comparison with any tolerance would let through.
    list.push_back(probe(f, "next to it", above(derived), false));
  } else {
    // The largest finite singles of either sign must pass: the field has no bounds beyond being
    // finite.
    const float max = std::numeric_limits<float>::max();
    list.push_back(probe(f, "greatest", max, true));
    list.push_back(probe(f, "least", -max, true));
    list.push_back(probe(f, "infinite", INFINITY, false));
    list.push_back(probe(f, "minus infinite", -INFINITY, false));
    list.push_back(probe(f, "not a number", std::nanf(""), false));
  }
  return list;
}

// The 16-bit integers go to the edges of their type; beyond them the reader refuses the line.
std::vector<Probe> probes(const IntegerField& f, const SharedRecord&) {
  return {probe(f, "least", int16_t{-32768}, true), probe(f, "greatest", int16_t{32767}, true)};
}

template <class Table>
std::vector<Probe> probes(const TableField<Table>& f, const SharedRecord&) {
  SharedRecord filled;
  f.fill(filled);
  Table off = *f.of(filled);
  // Moves one value in the seventh row by the smallest step, so the check has to compare the
  // contents and not just the table's presence. Both table types need at least seven rows for
  // this.
  off[6].back() = above(off[6].back());
  return {probe(f, "absent", std::optional<Table>{}, true), probe(f, "as filled", f.of(filled), true),
          probe(f, "one value off", std::optional<Table>(off), false)};
}

// The fields that follow others take their values again after a probe, as their writers do.
void rederive_followers(SharedRecord& r, std::string_view except) {
  // Probing wind_speed_3m leaves wind_speed_3m_ms stale, and an allowed speed would then be
  // refused for its follower. One pass in any order is enough, because no follower takes its value
  // from another follower.
  for (const RecordField& field : record_fields()) {
    // The probed field keeps its value; deriving it again would wipe out a probe of a follower.
    if (field_name(field) == except) continue;
    if (const auto* text = std::get_if<TextField>(&field))
      if (const auto* follows = std::get_if<FollowsText>(&text->values)) text->of(r) = follows->text(r);
    if (const auto* single = std::get_if<SingleField>(&field))
      if (const auto* follows = std::get_if<FollowsSingle>(&single->values))
        single->of(r) = follows->value(r);
  }
}

TEST(RecordCheck, EveryFieldJustInsideAndJustOutsideWhatItsScreensStore) {
  const SharedRecord assessed = assessed_record();
  std::size_t fields_probed = 0;
  for (const RecordField& field : record_fields()) {
    const std::string name(field_name(field));
    const std::vector<Probe> list = std::visit([&](const auto& f) { return probes(f, assessed); }, field);
    // Adds 1 for a field that has probes and 0 for one without, so the count after the loop
    // exposes a field that was skipped.
    fields_probed += !list.empty();
    for (const Probe& p : list) {
      SavedRun run = saved_in(assessed);
      p.set(run);
      // Has to come after the probe is set, since the followers are computed from the new value.
      rederive_followers(run.record, name);
      const std::optional<std::string> fault = fault_on_resume(run);
      if (p.accepted)
        EXPECT_EQ(fault, std::nullopt) << name << ", " << p.what;
      else
        EXPECT_EQ(field_of(fault), name) << p.what << ": " << fault.value_or("accepted");
    }
  }
  EXPECT_EQ(fields_probed, record_fields().size());
}

// A field its writer always sets early holds its first state only before that writer ran.
TEST(RecordCheck, FirstStatesOnlyBeforeTheirWriter) {
  const SharedRecord assessed = assessed_record();
  // Only the program name differs between the two checks below, so it alone decides whether the
  // empty text is allowed.
  SharedRecord unarranged = assessed;
  unarranged.disk_arrangement.clear();
  EXPECT_EQ(implausible_value(saved_in(unarranged, "ZQSTART")), std::nullopt);
  EXPECT_EQ(field_of(implausible_value(saved_in(unarranged, "ZQGUIDE"))), "disk_arrangement");

  // The meteorology is written with the tables: unset with them, it could only be damage.
  SharedRecord before_meteorology;
  before_meteorology.disk_arrangement = "3";
  before_meteorology.pass_flag = "1";
  EXPECT_EQ(implausible_value(saved_in(before_meteorology, "ZQMETEO")), std::nullopt);
  // Loads the tables and nothing else, so the wind speeds are still 0. Of the fields tied to the
  // tables, wind_speed_3m comes first in the table and is the one named.
  dispersion::load_tables(before_meteorology);
  EXPECT_EQ(field_of(implausible_value(saved_in(before_meteorology, "ZQMETEO"))), "wind_speed_3m");

  // Both limits are allowed themselves. The step of 1 goes away from zero on either side, so it
  // lands just outside.
  SavedRun offset = saved_in(assessed);
  for (int64_t seconds : {RunClock::max_offset_seconds, -RunClock::max_offset_seconds}) {
    offset.clock_offset_seconds = seconds;
    EXPECT_EQ(implausible_value(offset), std::nullopt) << seconds;
    offset.clock_offset_seconds = seconds + (seconds > 0 ? 1 : -1);
    EXPECT_EQ(field_of(implausible_value(offset)), "clock_offset_seconds") << seconds;
  }
}

}  // namespace
}  // namespace zq
