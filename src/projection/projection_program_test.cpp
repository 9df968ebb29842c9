/*
 * Tests where a run starts, which screens it passes and what it leaves in the record. The first
 * test checks the entry decision on a bare record, and the others run the whole program in a
 * harness with a prepared record and scripted keys. A run that needs a key after the last scripted
 * one stops there, so text_at sees the screen that was waiting, while ever_showed also finds
 * screens passed on the way. Each run gets its own harness because the program changes the record.
 */
#include "projection/projection_program.h"

#include <gtest/gtest.h>

#include <functional>

#include "testing/harness.h"
#include "testing/records.h"

namespace zq::projection {
namespace {

using testing::Ending;
using testing::Harness;

constexpr std::string_view introduction_first_line =
    "THIS SECTION ALLOWS YOU TO SELECT THE TYPE OF METHOD FOR";
constexpr std::string_view method_menu_line =
    "     Enter the number corresponding to your choice of the method";
constexpr std::string_view design_basis_line = "   Select which type of safety analysis accident";

// The recalculation start runs from "1" for all parameters through "2" for meteorology alone and
// "3" for a design-basis accident to "4" for another method; "0" fits no rule that names one.
// Source method "1" is elevated and "2" is ground, while "3" fits neither result rule. Several
// rows satisfy more than one rule, so changing the order of the table makes them fail.
TEST(EntryDecision, FirstRuleThatHoldsDecides) {
  struct Case {
    const char* field_data;
    const char* recalc_start;
    const char* source_method;
    Entry expected;
  };
  const Case cases[] = {
      {"YES", "2", "1", Entry::field_sampling},  // the field-sampling source goes back before its result
      {"YES", "0", "1", Entry::elevated_result},
      {"YES", "1", "1", Entry::elevated_result},  // ZQFIELD's result comes before the menu's start point
      {"YES", "0", "2", Entry::ground_result},
      {"YES", "0", "3", Entry::introduction},
      {"NO", "1", "3", Entry::method_menu},
      {"YES", "1", "3", Entry::method_menu},
      {"NO", "2", "1", Entry::same_source},
      {"NO", "3", "", Entry::design_basis_menu},
      {"YES", "3", "3", Entry::design_basis_menu},
      {"NO", "4", "3", Entry::method_menu},
      {"", "", "", Entry::introduction},
      {"NO", "0", "2", Entry::introduction},
      {"yes", "2", "1", Entry::same_source},  // flags compare exactly
  };
  for (const Case& c : cases) {
    // Names the three flags in a failure message, since the loop reports the same line for every
    // case.
    SCOPED_TRACE(::testing::Message() << c.field_data << "/" << c.recalc_start << "/" << c.source_method);
    SharedRecord record;
    record.field_data_flag = c.field_data;
    record.recalc_start = c.recalc_start;
    record.source_method = c.source_method;
    EXPECT_EQ(entry_for(record), c.expected);
  }
}

// Each row of the entry decision, run: where the program is when the keys run out.
TEST(ProjectionProgram, EveryEntryLandsOnItsScreen) {
  // Each case prepares the record and names the text expected at one position. No keys are
  // scripted, so the program stops at the first screen that needs one.
  struct Case {
    const char* name;
    std::function<void(SharedRecord&)> set_up;
    int row, column;
    std::string_view text;
  };
  auto field_result = [](const char* method) {
    // The inner function is called after this one has returned, so it keeps its own copy of the
    // pointer to the method text.
    return [method](SharedRecord& r) {
      r.field_data_flag = "YES";
      r.recalc_start = "0";
      r.source_method = method;
      r.air_sample_mark = "1";
      r.chemical_abbrev = "AHF";
    };
  };
  const Case cases[] = {
      {"field result, elevated", field_result("1"), 3, 9,
       "OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING FIELD DATA"},
      {"field result, ground", field_result("2"), 3, 10,
       "OFFSITE DOSE PROJECTION FOR GROUND RELEASE USING FIELD DATA"},
      {"update everything", [](SharedRecord& r) { r.recalc_start = "1"; }, 4, 5, method_menu_line},
      {"same source",
       [](SharedRecord& r) {
         // The source of the previous run is rebuilt by hand. apply_default_values does not set
         // accident_id or the user-source flag, so both are given here.
         r.recalc_start = "2";
         r.accident_id = "4";
         r.user_source_flag = "NO";
         apply_default_values(r, *accident_for_menu_key('3'));
       },
       3, 6, "  OFFSITE DOSE PROJECTION FOR GROUND RELEASE USING DEFAULT VALUES"},
      {"design-basis accidents", [](SharedRecord& r) { r.recalc_start = "3"; }, 5, 14, design_basis_line},
      {"another method", [](SharedRecord& r) { r.recalc_start = "4"; }, 4, 5, method_menu_line},
      {"first pass", [](SharedRecord&) {}, 4, 10, introduction_first_line},
      {"back from help", [](SharedRecord& r) { r.help_return_flag = "Y"; }, 4, 5, method_menu_line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    testing::first_assessment_meteorology(h.record);
    c.set_up(h.record);
    // Checked before the text: any other ending would mean the run did not stop at a question.
    EXPECT_EQ(h.run<ProjectionProgram>().ending, Ending::script_ran_out);
    EXPECT_EQ(h.text_at(c.row, c.column, static_cast<int>(c.text.size())), c.text);
  }
}

// The source stays as the last run left it and the weather changes, so the concentrations must be
// computed again. The first one, 20852.40 ppm, appears on the screen rounded to 2.09E+04.
TEST(ProjectionProgram, SameSourceIsRecomputedWithTheNewMeteorology) {
  Harness h;
  testing::first_assessment_meteorology(h.record);
  apply_default_values(h.record, *accident_for_menu_key('3'));  // the AHF tank rupture of the last run
  h.record.accident_id = "4";
  h.record.user_source_flag = "NO";
  h.record.recalc_start = "2";
  h.record.stability_ground = "  F/MODERATELY STABLE";  // new meteorology: class F at 5 mph
  h.record.wind_speed_3m = 5;
  // The record holds the wind speed in both units, and a test that changes one must change the
  // other to match. The screen shows the value in mph.
  h.record.wind_speed_3m_ms = 5 * testing::default_ms_per_mph;
  h.run<ProjectionProgram>();
  EXPECT_NEAR(h.record.conc[0], 20852.40f, 0.01f);
  EXPECT_NEAR(h.record.conc[4], 1645.023f, 0.001f);
  EXPECT_EQ(h.text_at(8, 14, 9), " 2.09E+04");
  EXPECT_EQ(h.text_at(21, 31, 3), " 5 ");
  EXPECT_EQ(h.text_at(20, 58, 21), "  F/MODERATELY STABLE");
}

// A wind speed of zero makes the computation fail. The guard around it has to turn that into the
// restart screen, and the one scripted key then leaves that screen.
TEST(ProjectionProgram, ACalmWindEndsTheProgramThroughTheRestartScreen) {
  Harness h;
  testing::first_assessment_meteorology(h.record);
  apply_default_values(h.record, *accident_for_menu_key('1'));
  h.record.accident_id = "1";
  h.record.recalc_start = "2";
  // This release is computed with the wind at 20 m, so that is the speed set to zero.
  h.record.wind_speed_20m_ms = 0;
  h.keys.press(' ');
  EXPECT_EQ(h.run<ProjectionProgram>().ending, Ending::program_ended);
  EXPECT_TRUE(h.keys.ever_showed(22, 23, "R E S T A R T  P R O G R A M"));
}

// One key passes the introduction and the method menu must follow. The second half starts from the
// two recalculation choices that lead to the same menu and checks that the introduction was not
// shown at any moment, not just at the end.
TEST(ProjectionProgram, TheIntroductionIsShownOnlyOnTheFirstPass) {
  Harness h;
  testing::first_assessment_meteorology(h.record);
  h.keys.press(key_enter);  // any key continues
  h.run<ProjectionProgram>();
  EXPECT_TRUE(h.keys.ever_showed(18, 10, "KEY `F1' NOW.  OTHERWISE, PRESS THE SPACE BAR TO CONTINUE."));
  EXPECT_EQ(h.text_at(4, 5, static_cast<int>(method_menu_line.size())), method_menu_line);

  for (const char* recalc_start : {"1", "4"}) {
    Harness again;
    testing::first_assessment_meteorology(again.record);
    again.record.recalc_start = recalc_start;
    again.run<ProjectionProgram>();
    EXPECT_FALSE(again.keys.ever_showed(4, 10, introduction_first_line)) << recalc_start;
  }
}

// The first entry rule does not look at the source method, so none is set. The hand-over must work
// the same for all three disk arrangements and without drawing anything.
TEST(ProjectionProgram, FieldSourceWithNewMeteorologyGoesStraightBackToFieldSampling) {
  for (const char* arrangement : {"1", "2", "3"}) {
    Harness h;
    testing::first_assessment_meteorology(h.record);
    h.record.disk_arrangement = arrangement;
    h.record.field_data_flag = "YES";
    h.record.recalc_start = "2";
    const auto outcome = h.run<ProjectionProgram>();
    EXPECT_EQ(outcome.ending, Ending::hand_over) << arrangement;
    EXPECT_EQ(outcome.next, ProgramId::field) << arrangement;
    EXPECT_TRUE(h.keys.screens().empty()) << "no screen of ZQPROJ is shown";
  }
}

// Each field starts with a value the menu must change, so the test cannot pass on values that were
// already right. Entering the menu is enough, as no choice is made here.
TEST(ProjectionProgram, TheMethodMenuMarksTheSourceAsTheUsersOwn) {
  Harness h;
  testing::first_assessment_meteorology(h.record);
  h.record.recalc_start = "4";
  h.record.user_source_flag = "NO";
  h.record.accident_id = "5";
  h.record.elevated_mode_flag = "NES";
  h.record.ground_mode_flag = "YES";
  h.record.air_sample_mark = "1";
  h.record.draeger_mark = "2";
  h.run<ProjectionProgram>();
  EXPECT_EQ(h.record.user_source_flag, "YES");
  EXPECT_EQ(h.record.accident_id, "0");
  EXPECT_EQ(h.record.elevated_mode_flag, "NO");
  EXPECT_EQ(h.record.ground_mode_flag, "NO");
  // The two marks are cleared to different values: "2" for this one and "1" for the next.
  EXPECT_EQ(h.record.air_sample_mark, "2");
  EXPECT_EQ(h.record.draeger_mark, "1");
  EXPECT_EQ(h.text_at(17, 10, 34), "                          CHOICE ?");
  EXPECT_EQ(h.text_at(15, 10, 36), "                  4.  Field Sampling");
}

// The two levels are marked differently, "NES" for elevated and "YES" for ground. Field data
// starts as "YES" to prove that either choice turns it off, and the text at the end shows that the
// chemical menu came next.
TEST(ProjectionProgram, MethodChoicesSetTheReleaseLevel) {
  struct Case {
    Key key;
    const char* elevated_mode;
    const char* ground_mode;
    const char* field_data;
  };
  const Case cases[] = {{'2', "NES", "NO", "NO"}, {'3', "NO", "YES", "NO"}};
  for (const Case& c : cases) {
    Harness h;
    testing::first_assessment_meteorology(h.record);
    h.record.recalc_start = "4";
    h.record.field_data_flag = "YES";
    h.keys.press(c.key);
    h.run<ProjectionProgram>();
    EXPECT_EQ(h.record.elevated_mode_flag, c.elevated_mode);
    EXPECT_EQ(h.record.ground_mode_flag, c.ground_mode);
    EXPECT_EQ(h.record.field_data_flag, c.field_data);
    EXPECT_EQ(h.text_at(5, 13, 47), "  Enter the number corresponding to the type of");
  }
}

// A wrong key must beep once, show the message and leave the menu waiting for another try.
TEST(ProjectionProgram, AWrongMethodKeyIsRefused) {
  Harness h;
  testing::first_assessment_meteorology(h.record);
  h.record.recalc_start = "1";
  h.keys.type("5");
  h.run<ProjectionProgram>();
  EXPECT_EQ(h.keys.beeps(), 1);
  EXPECT_TRUE(h.keys.ever_showed(19, 27, "INCORRECT INPUT, TRY AGAIN"));
  // The message has 26 characters and 27 columns are blanked, so nothing of it is left when the
  // next key is awaited.
  EXPECT_EQ(h.text_at(19, 27, 27), std::string(27, ' '));
  EXPECT_EQ(h.text_at(17, 10, 34), "                          CHOICE ?");
}

TEST(ProjectionProgram, WithoutFieldDataTheMethodMenuReturns) {
  for (Key no : {'N', 'n'}) {
    Harness h;
    testing::first_assessment_meteorology(h.record);
    h.record.recalc_start = "4";
    // The keys choose field sampling, give one wrong answer, answer no and pass the notice. Both
    // cases of the letter must be accepted.
    h.keys.press('4').press('x').press(no).press(' ');
    h.run<ProjectionProgram>();
    EXPECT_TRUE(h.keys.ever_showed(9, 17, "     Do you have Field Sampling Team data?"));
    EXPECT_TRUE(h.keys.ever_showed(8, 27, "INCORRECT INPUT, TRY AGAIN"));
    EXPECT_EQ(h.keys.beeps(), 1);
    // Both texts are looked for on one screen. Two separate checks could be met by two different
    // screens.
    EXPECT_TRUE(h.keys.ever_showed([](const Screen& s) {
      return s.text_at(9, 8, 63) == "Without field sampling information, this portion of the program" &&
             s.text_at(19, 22, 35) == "***  PRESS ANY KEY TO CONTINUE  ***";
    }));
    EXPECT_EQ(h.text_at(4, 5, static_cast<int>(method_menu_line.size())), method_menu_line);
    EXPECT_EQ(h.record.field_data_flag, "YES");  // until another method is chosen
  }
}

// The keys choose field sampling, say that there is data and pick ammonia. The chemical and its
// first-aid text must be in the record before the hand-over, because the next program starts from
// them.
TEST(ProjectionProgram, WithFieldDataTheChosenChemicalGoesToFieldSampling) {
  Harness h;
  testing::first_assessment_meteorology(h.record);
  h.record.recalc_start = "4";
  h.keys.press('4').press('y').press('3');
  const auto outcome = h.run<ProjectionProgram>();
  EXPECT_EQ(outcome.ending, Ending::hand_over);
  EXPECT_EQ(outcome.next, ProgramId::field);
  EXPECT_EQ(h.record.field_data_flag, "YES");
  EXPECT_EQ(h.record.chemical_abbrev, "NH3");
  EXPECT_EQ(h.record.first_aid_1, "Quickly wash eyes with lots of water.  ");
  EXPECT_EQ(h.text_at(19, 23, 19), "    `PLEASE WAIT'  ");
  // No tank-rupture or boiling-point question on this path.
  EXPECT_FALSE(h.keys.ever_showed(9, 26, "Is this a tank rupture?"));
}

// F1 is pressed at the chemical menu, one screen past the start, to show that the help key works
// beyond the first question. With this disk arrangement a disk change is asked for, where the
// wrong key beeps and the space bar goes on. The record must name this program as the caller.
TEST(ProjectionProgram, F1HandsOverToHelpFromAnyQuestion) {
  Harness h;
  testing::first_assessment_meteorology(h.record);
  h.record.disk_arrangement = "1";
  h.record.recalc_start = "4";
  h.keys.press('2').press(key_f1).press('x').press(' ');
  const auto outcome = h.run<ProjectionProgram>();
  EXPECT_EQ(outcome.ending, Ending::hand_over);
  EXPECT_EQ(outcome.next, ProgramId::guide);
  EXPECT_EQ(h.record.caller_module, "ZQPROJ");
  EXPECT_TRUE(h.keys.ever_showed(6, 20, "Remove Disk 2 and insert Disk 1."));
  EXPECT_EQ(h.keys.beeps(), 1);  // the space bar alone goes on
  EXPECT_EQ(h.console.screen().key_labels[0], "HELP");
}

}  // namespace
}  // namespace zq::projection
