/*
 * Checks the rule lists by running them against a recorder and comparing the text it writes with
 * an expected trace. trace_of makes that text: the screen steps in order, each closed by a bar,
 * then "start:" with the file name, "end", or "..." when the recorder gave up. A table of cases
 * drives the lists of the programs, and shorter tests cover the field-sampling list and the lookup
 * of file names.
 */
#include "record/handover.h"

#include <gtest/gtest.h>

#include <string>

namespace zq {
namespace {

// Writes down what the rules do; gives up after a few space-bar waits so that
// a list that asks for ever can be seen doing so.
class Recorder : public HandOverActions {
 public:
  std::string trace;
  int waits = 0;
  void clear_screen() override { trace += "clear|"; }
  void draw_frame() override { trace += "frame|"; }
  void swap_prompt(std::string_view text) override { trace += "prompt:" + std::string(text) + "|"; }
  void space_bar_wait() override {
    trace += "space|";
    // The wait is written down before the throw, so an abandoned trace shows three "space|" marks.
    // Each list has one wait, so a third can only come from a list that restarts. The thrown type
    // is std::string, which trace_of catches alone; a standard exception would still fail the
    // test.
    if (++waits == 3) throw std::string("gave up");
  }
};

std::string trace_of(const RuleList& rules, std::string_view arrangement, std::string_view selector) {
  // The recorder stands outside the try block so that the catch can still read what was written
  // before the throw. Each call has its own, so the count of waits starts at zero.
  Recorder recorder;
  try {
    auto file = run_handover_rules(rules, arrangement, selector, recorder);
    return recorder.trace + (file ? "start:" + std::string(*file) : "end");
  } catch (const std::string&) {
    return recorder.trace + "...";
  }
}

struct Case {
  ProgramId from;
  std::string_view arrangement;
  std::string_view selector;
  std::string_view trace;
};

// Each prefix ends in "space|" because the prompting rule starts nothing and the walk must pass
// the wait before it reaches a file. The crosswind prefix adds the frame, and the track prefix has
// no clear because that list doesn't clear the screen.
const std::string d12 = "clear|prompt:Remove Disk 1 and insert Disk 2.|space|";
const std::string d21 = "clear|prompt:Remove Disk 2 and insert Disk 1.|space|";
const std::string cross21 = "clear|frame|prompt:Please remove Disk 2 and insert Disk 1.|space|";
const std::string track21 = "prompt:Please remove Disk 2 and insert Disk 1.|space|";

TEST(HandOverRules, EveryProgramTargetAndArrangement) {
  using P = ProgramId;
  // The second of each pair is the expected trace. For meteo with "1" and "2", the prompting rule
  // writes the clear and the prompt, the wait adds "space|" and the last rule starts ZQPROJ.COM.
  // With an empty arrangement only rules open to any arrangement apply, so projection with "3"
  // waits once and ends, while crosswind restarts until the recorder gives up.
  const std::vector<std::pair<Case, std::string>> cases = {
      {{P::start, "1", "1", ""}, "start:ZQGUIDE.COM"},
      {{P::start, "2", "2", ""}, "start:ZQMETEO.COM"},
      {{P::start, "3", "1", ""}, "start:ZQGUIDE.COM"},
      {{P::start, "3", "2", ""}, "start:ZQMETEO.COM"},
      {{P::meteo, "1", "1", ""}, "start:ZQGUIDE.COM"},
      {{P::meteo, "2", "1", ""}, "start:ZQGUIDE.COM"},
      {{P::meteo, "3", "1", ""}, "start:ZQGUIDE.COM"},
      {{P::meteo, "1", "2", ""}, d12 + "start:ZQPROJ.COM"},
      {{P::meteo, "2", "2", ""}, "start:B:ZQPROJ.COM"},
      {{P::meteo, "3", "2", ""}, "start:ZQPROJ.COM"},
      {{P::projection, "1", "1", ""}, d21 + "start:ZQGUIDE.COM"},
      {{P::projection, "1", "2", ""}, d21 + "start:ZQMETEO.COM"},
      {{P::projection, "1", "3", ""}, "start:ZQCROSS.COM"},
      {{P::projection, "1", "4", ""}, "start:ZQTRACK.COM"},
      {{P::projection, "2", "1", ""}, "start:ZQGUIDE.COM"},
      {{P::projection, "2", "2", ""}, "start:ZQMETEO.COM"},
      {{P::projection, "2", "3", ""}, "start:B:ZQCROSS.COM"},
      {{P::projection, "2", "4", ""}, "start:B:ZQTRACK.COM"},
      {{P::projection, "3", "1", ""}, "start:ZQGUIDE.COM"},
      {{P::projection, "3", "2", ""}, "start:ZQMETEO.COM"},
      {{P::projection, "3", "3", ""}, "start:ZQCROSS.COM"},
      {{P::projection, "3", "4", ""}, "start:ZQTRACK.COM"},
      {{P::crosswind, "1", "1", ""}, cross21 + "start:ZQGUIDE.COM"},
      {{P::crosswind, "1", "2", ""}, cross21 + "start:ZQMETEO.COM"},
      {{P::crosswind, "1", "3", ""}, "start:ZQTRACK.COM"},
      {{P::crosswind, "2", "1", ""}, "start:ZQGUIDE.COM"},
      {{P::crosswind, "2", "2", ""}, "start:ZQMETEO.COM"},
      {{P::crosswind, "2", "3", ""}, "start:B:ZQTRACK.COM"},
      {{P::crosswind, "3", "1", ""}, "start:ZQGUIDE.COM"},
      {{P::crosswind, "3", "2", ""}, "start:ZQMETEO.COM"},
      {{P::crosswind, "3", "3", ""}, "start:ZQTRACK.COM"},
      {{P::track, "1", "1", ""}, track21 + "start:ZQGUIDE.COM"},
      {{P::track, "1", "2", ""}, track21 + "start:ZQMETEO.COM"},
      {{P::track, "2", "1", ""}, "start:ZQGUIDE.COM"},
      {{P::track, "2", "2", ""}, "start:ZQMETEO.COM"},
      {{P::track, "3", "1", ""}, "start:ZQGUIDE.COM"},
      {{P::track, "3", "2", ""}, "start:ZQMETEO.COM"},
      {{P::field, "1", "", ""}, "start:ZQPROJ.COM"},
      {{P::field, "2", "", ""}, "start:B:ZQPROJ.COM"},
      {{P::field, "3", "", ""}, "start:ZQPROJ.COM"},
      {{P::guide, "1", "ZQSTART", ""}, "start:ZQSTART"},
      {{P::guide, "1", "ZQMETEO", ""}, "start:ZQMETEO.COM"},
      {{P::guide, "1", "ZQPROJ", ""}, d12 + "start:ZQPROJ.COM"},
      {{P::guide, "1", "ZQCROSS", ""}, d12 + "start:ZQCROSS.COM"},
      {{P::guide, "1", "ZQTRACK", ""}, d12 + "start:ZQTRACK.COM"},
      {{P::guide, "2", "ZQSTART", ""}, "start:ZQSTART"},
      {{P::guide, "2", "ZQMETEO", ""}, "start:ZQMETEO.COM"},
      {{P::guide, "2", "ZQPROJ", ""}, "start:B:ZQPROJ.COM"},
      {{P::guide, "2", "ZQCROSS", ""}, "start:B:ZQCROSS.COM"},
      {{P::guide, "2", "ZQTRACK", ""}, "start:B:ZQTRACK.COM"},
      {{P::guide, "3", "ZQSTART", ""}, "start:ZQSTART"},
      {{P::guide, "3", "ZQMETEO", ""}, "start:ZQMETEO.COM"},
      {{P::guide, "3", "ZQPROJ", ""}, "start:ZQPROJ.COM"},
      {{P::guide, "3", "ZQCROSS", ""}, "start:ZQCROSS.COM"},
      {{P::guide, "3", "ZQTRACK", ""}, "start:ZQTRACK.COM"},
      // An arrangement that is none of the three (the lists as they stand).
      {{P::meteo, "", "2", ""}, "space|start:ZQPROJ.COM"},
      {{P::projection, "", "3", ""}, "space|end"},
      {{P::crosswind, "", "3", ""}, "space|space|space|..."},
      {{P::track, "", "2", ""}, "space|end"},
      {{P::field, "", "", ""}, "start:ZQPROJ.COM"},
  };
  for (const auto& [c, expected] : cases) {
    // A failed row doesn't stop the loop, and the streamed text tells which row it was, since they
    // all share this one check.
    EXPECT_EQ(trace_of(handover_rules(c.from), c.arrangement, c.selector), expected)
        << program_name(c.from) << " arrangement " << c.arrangement << " selector " << c.selector;
  }
}

// No trace holds a prompt or a wait, even with one drive. The selector is empty because this list
// doesn't look at it, and an empty arrangement misses the "2" rule and takes the one below.
TEST(HandOverRules, FieldSamplingIsOnTheSameDisk) {
  EXPECT_EQ(trace_of(field_sampling_rules(), "1", ""), "start:ZQFIELD.COM");
  EXPECT_EQ(trace_of(field_sampling_rules(), "2", ""), "start:B:ZQFIELD.COM");
  EXPECT_EQ(trace_of(field_sampling_rules(), "3", ""), "start:ZQFIELD.COM");
  EXPECT_EQ(trace_of(field_sampling_rules(), "", ""), "start:ZQFIELD.COM");
}

TEST(ProgramFiles, OnlyTheKnownNamesSelectAProgram) {
  EXPECT_EQ(program_of_file("ZQPROJ.COM"), ProgramId::projection);
  EXPECT_EQ(program_of_file("b:zqproj.com"), ProgramId::projection);
  EXPECT_EQ(program_of_file("ZQSTART"), ProgramId::start);
  EXPECT_EQ(program_of_file("zqguide.com"), ProgramId::guide);
  EXPECT_EQ(program_of_file("B:ZQFIELD.COM"), ProgramId::field);
  // The whole name must match an entry, so near misses fail: ZQSTART is known only without ".COM",
  // ZQPROJ only with it, and ZQMETEO.COM has no "B:" form.
  for (std::string_view unknown : {"", "ZQSTART.COM", "B:ZQMETEO.COM", "ZQPROJ", "../ZQPROJ.COM", "/bin/sh"})
    EXPECT_EQ(program_of_file(unknown), std::nullopt) << unknown;
}

}  // namespace
}  // namespace zq
