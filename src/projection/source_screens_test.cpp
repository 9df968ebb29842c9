#include "projection/source_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "projection/projection_program.h"
#include "testing/harness.h"
#include "testing/records.h"
#include "text/cp437.h"

namespace zq::projection {
namespace {

using testing::Ending;
using testing::Harness;

constexpr std::string_view recalculate_line = "Press `R' to recalculate, `S' to stop.";

// Starts at the method menu with the default meteorology and the ambient temperature given.
void start_at_method_menu(Harness& h, float ambient_f = 80) {
  // The meteorology is filled in first, so that the temperature passed by the caller stands over
  // any value the helper stores.
  testing::first_assessment_meteorology(h.record);
  h.record.ambient_temp_f = ambient_f;
  h.record.recalc_start = "4";
}

// The menu names each accident as the assessment log does.
TEST(SourceScreens, TheMenuNamesEachAccidentByItsName) {
  for (const DesignBasisAccident& accident : design_basis_accidents) {
    // For the first accident this builds "  1.  AHF Transfer Break ". The closing blank makes the
    // whole name match, so a menu line with a longer word in its place would fail.
    const std::string item = std::string{"  "} + accident.menu_key + ".  " + std::string(accident.name) + " ";
    const bool listed = std::ranges::any_of(design_basis_menu_texts,
                                            [&](const PlacedText& t) { return t.text.starts_with(item); });
    EXPECT_TRUE(listed) << accident.name;
  }
}

// A default-value screen and its accident's row describe the same release: the screen's pounds per
// second, minutes and abbreviation are what the row stores.
TEST(SourceScreens, EachDefaultScreenShowsWhatItsAccidentStores) {
  for (const DesignBasisAccident& accident : design_basis_accidents) {
    SCOPED_TRACE(accident.name);
    std::optional<float> lbs_per_second, minutes;
    std::string_view abbrev;
    for (const PlacedText& t : default_screen_texts(accident)) {
      if (t.text.starts_with("RELEASE RATE:  ")) lbs_per_second = std::stof(std::string(t.text.substr(15)));
      if (t.text.starts_with("RELEASE DURATION:  ")) minutes = std::stof(std::string(t.text.substr(19)));
      if (t.text.starts_with("CHEMICAL ABBREVIATION:  ")) abbrev = t.text.substr(24);
    }
    ASSERT_TRUE(lbs_per_second && minutes);
    EXPECT_NEAR(accident.release_rate_gps, *lbs_per_second * 454.54f, 0.01f);
    EXPECT_NEAR(accident.release_duration_h, std::round(*minutes / 60 * 1000) / 1000, 1e-6f);
    EXPECT_EQ(abbrev, accident.chemical);
  }
}

TEST(SourceScreens, EveryDesignBasisAccidentReachesItsResult) {
  // The key is the menu position and accident_id the stored identifier. They part after the second
  // item: key '3' stores "4" and key '4' stores "5".
  struct Case {
    Key key;
    const char* accident_id;
    int heading_column;
    std::string_view heading;
    int title_column;
    std::string_view title;
    std::string_view nearest_ppm;
    // In grams per second, at 454.54 grams to the pound: 93 lb/sec gives 4.23E+04, 150 gives
    // 6.82E+04 and 750 gives 3.41E+05.
    std::string_view rate;
    // In hours with two decimals: 17, 5 and 1 minutes give 0.28, 0.08 and 0.02.
    std::string_view duration;
  };
  constexpr std::string_view elevated = "  OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES";
  constexpr std::string_view ground = "  OFFSITE DOSE PROJECTION FOR GROUND RELEASE USING DEFAULT VALUES";
  // Default meteorology: the elevated release in class C at 4 mph, the ground release in class D at 2 mph.
  const Case cases[] = {
      {'1', "1", 24, "AHF TRANSFER BREAK (ELEVATED RELEASE)", 6, elevated, " 2.26E+03", " 4.23E+04", " 0.28"},
      {'2', "2", 23, "NH3 TRANSFER BREAK (ELEVATED RELEASE)", 6, elevated, " 4.29E+03", " 6.82E+04", " 0.08"},
      {'3', "4", 23, "AHF CHEMICAL TANK RUPTURE (GROUND RELEASE)", 6, ground, " 1.22E+04", " 4.23E+04",
       " 0.28"},
      {'4', "5", 23, "NH3 CHEMICAL TANK RUPTURE (GROUND RELEASE)", 6, ground, " 1.15E+05", " 3.41E+05",
       " 0.02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    Harness h;
    start_at_method_menu(h);
    // Set to the opposite of what is expected, so the check for "NO" below proves that this path
    // resets the flag.
    h.record.field_data_flag = "YES";
    // The first key picks design-basis accidents, the second the accident, and the space leaves
    // its default-value screen.
    h.keys.press('1').press(c.key).press(' ');
    EXPECT_EQ(h.run<ProjectionProgram>().ending, Ending::script_ran_out);
    // The default-value screen is gone by the end of the run, so it is looked for among the
    // earlier ones. The rule is a blank and 78 dashes, which puts its last dash in column 79 and
    // leaves column 80 blank.
    EXPECT_TRUE(h.keys.ever_showed([&](const Screen& s) {
      return s.text_at(2, c.heading_column, static_cast<int>(c.heading.size())) == c.heading &&
             s.text_at(21, 24, 35) == "***  PRESS ANY KEY TO CONTINUE  ***" && s.text_at(7, 1, 3) == " --" &&
             s.text_at(7, 79, 2) == "- ";
    }));
    EXPECT_EQ(h.record.accident_id, c.accident_id);
    EXPECT_EQ(h.record.user_source_flag, "NO");
    EXPECT_EQ(h.record.field_data_flag, "NO");
    EXPECT_EQ(h.text_under(3, c.title_column, c.title), c.title);
    EXPECT_EQ(h.text_at(8, 14, 9), c.nearest_ppm);
    EXPECT_EQ(h.text_at(19, 64, 9), c.rate);
    EXPECT_EQ(h.text_at(18, 64, 5), c.duration);
  }
}

TEST(SourceScreens, BuiltInChemicalPathsReachTheirResult) {
  // One path from the method menu to the result, with the keys in the order the questions come.
  struct Case {
    const char* name;
    float ambient_f;
    std::vector<Key> keys;
    int title_column;
    std::string_view title;
    std::string_view rate;
    std::string_view duration;
    std::string_view nearest_ppm;
  };
  constexpr std::string_view elevated = "OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE";
  constexpr std::string_view ground = "OFFSITE DOSE PROJECTION FOR GROUND RELEASE";
  // After the method and the chemical, 'n' denies a tank rupture, the next letter gives the line
  // state and the digit the line size. A final 'n' says the duration is unknown, which gives 0.50
  // hours. In the rupture cases 'y' skips the line questions and the space leaves the
  // default-value screen.
  const Case cases[] = {
      {"AHF static one inch",
       80,
       {'2', '1', 'n', 'n', '1', 'n'},
       21,
       elevated,
       " 4.22E+03",
       " 0.50",
       " 2.25E+02"},
      {"AHF transfer half inch",
       80,
       {'2', '1', 'N', 'T', '1', 'N'},
       21,
       elevated,
       " 3.12E+03",
       " 0.50",
       " 1.67E+02"},
      {"NH3 liquid half inch, 1 h 30",
       40,
       {'3', '3', 'n', 'l', '1', 'y', '1', key_enter, '3', '0', key_enter},
       20,
       ground,
       " 5.20E+03",
       " 1.50",
       " 1.76E+03"},
      // The fit gives a negative rate here: the leak is taken to release nothing.
      {"NH3 vapour half inch at -20",
       -20,
       {'3', '3', 'n', 'v', '1', 'n'},
       20,
       ground,
       " 0.00E+00",
       " 0.50",
       " 0.00E+00"},
      // A tank rupture takes the design-basis defaults but keeps the method menu's release height.
      {"HF acid tank rupture, ground",
       70,
       {'3', '2', 'y', ' '},
       20,
       ground,
       " 4.23E+04",
       " 0.28",
       " 1.22E+04"},
      {"NH3 tank rupture, elevated",
       70,
       {'2', '3', 'Y', ' '},
       21,
       elevated,
       " 3.41E+05",
       " 0.02",
       " 2.14E+04"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    start_at_method_menu(h, c.ambient_f);
    for (Key k : c.keys) h.keys.press(k);
    EXPECT_EQ(h.run<ProjectionProgram>().ending, Ending::script_ran_out);
    EXPECT_EQ(h.text_under(3, c.title_column, c.title), c.title);
    EXPECT_EQ(h.text_at(19, 64, 9), c.rate);
    EXPECT_EQ(h.text_at(18, 64, 5), c.duration);
    EXPECT_EQ(h.text_at(8, 14, 9), c.nearest_ppm);
    // Holds for the tank ruptures as well: they borrow the design-basis figures but are still
    // recorded as a source the user chose, unlike the accidents picked from the design-basis menu.
    EXPECT_EQ(h.record.accident_id, "0");
    EXPECT_EQ(h.record.user_source_flag, "YES");
  }
}

// Each row of the built-in chemicals is all the dialogue needs: its menu item, its line question,
// its limits and first aid on the result screen and in the log, and its tank-rupture defaults.
TEST(SourceScreens, EveryBuiltInChemicalTakesItsRowToTheResultAndTheLog) {
  for (const Chemical& chemical : builtin_chemicals) {
    SCOPED_TRACE(chemical.name);
    const float plume_f = chemical.plume_threshold_f + 12;
    Harness h;
    start_at_method_menu(h, plume_f);
    const LineStateQuestion& line = line_state_question(chemical.release_models);
    h.keys.press('2')
        .press(chemical.menu_key)
        .press('n')
        .press(line.answer.accepted[0])
        .press('1')
        .press('n');
    EXPECT_EQ(h.run<ProjectionProgram>().ending, Ending::script_ran_out);
    const int item_row = chemical_menu_first_row + 2 * (chemical.menu_key - '1');
    EXPECT_TRUE(h.keys.ever_showed(item_row, chemical_menu_column,
                                   menu_item(chemical_menu_indent, chemical.menu_key - '0', chemical.name)));
    EXPECT_TRUE(h.keys.ever_showed(line.question.row, line.question.column, line.question.text));
    EXPECT_EQ(h.text_under(5, 14, chemical.abbrev), chemical.abbrev);
    for (const auto& [row, first_aid] : {std::pair{14, chemical.first_aid.line_1},
                                         {15, chemical.first_aid.line_2},
                                         {16, chemical.first_aid.line_3}})
      EXPECT_EQ(h.text_under(row, 40, first_aid), first_aid) << row;
    std::ifstream log(h.directory / "assessments.jsonl");
    std::string line_text;
    ASSERT_TRUE(std::getline(log, line_text));
    const nlohmann::json logged = nlohmann::json::parse(line_text)["source"]["chemical"];
    EXPECT_EQ(logged["abbreviation"], chemical.abbrev);
    EXPECT_EQ(logged["full_name"], chemical.name);
    EXPECT_EQ(logged["molecular_weight"].get<float>(), chemical.molecular_weight);
    EXPECT_EQ(logged["idlh_ppm"], chemical.idlh_ppm);
    EXPECT_EQ(logged["stel_ppm"], chemical.stel_ppm);
    EXPECT_EQ(logged["tlv_twa_ppm"], chemical.tlv_twa_ppm);

    Harness tank;
    start_at_method_menu(tank, plume_f);
    tank.keys.press('2').press(chemical.menu_key).press('y').press(' ');
    tank.run<ProjectionProgram>();
    const DesignBasisAccident& defaults = tank_rupture_of(chemical);
    const PlacedText& heading = default_screen_texts(defaults).front();
    EXPECT_TRUE(tank.keys.ever_showed(heading.row, heading.column, heading.text));
    EXPECT_EQ(tank.record.chemical_abbrev, chemical_of(defaults).abbrev);
    EXPECT_EQ(tank.record.release_rate_gps, defaults.release_rate_gps);
  }
}

TEST(SourceScreens, TankRuptureOfHfAcidShowsTheAhfDefaults) {
  Harness h;
  start_at_method_menu(h, 70);
  // The script stops before the key that would leave the default-value screen, so that screen is
  // still there to be read.
  h.keys.press('3').press('2').press('y');
  h.run<ProjectionProgram>();
  EXPECT_EQ(h.text_at(2, 23, 42), "AHF CHEMICAL TANK RUPTURE (GROUND RELEASE)");
  EXPECT_EQ(h.record.chemical_abbrev, "AHF");
  // The text is 39 characters wide, and its trailing blanks are part of the comparison.
  EXPECT_EQ(h.record.first_aid_1, "Immediately flush eyes and skin with   ");
}

TEST(SourceScreens, TooColdForAPlumeIsALiquidSpill) {
  struct Case {
    Key chemical;
    float ambient_f;
    Key tank_answer;
    bool spill;
  };
  // The pairs stand close around each chemical's limit: AHF still spills at 68 but not at 68.1,
  // and ammonia spills at -28 but not at -27.9. HF acid is tried at 68 with a tank rupture, which
  // does not prevent the note.
  const Case cases[] = {{'1', 68, 'n', true},
                        {'2', 68, 'y', true},
                        {'1', 68.1f, 'n', false},
                        {'3', -28, 'n', true},
                        {'3', -27.9f, 'y', false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<char>(c.chemical) << " at " << c.ambient_f);
    Harness h;
    start_at_method_menu(h, c.ambient_f);
    // The space leaves the note when there is a spill. Otherwise it goes to whatever screen
    // follows the tank question.
    h.keys.press('2').press(c.chemical).press(c.tank_answer).press(' ');
    h.run<ProjectionProgram>();
    const bool note = h.keys.ever_showed([](const Screen& s) {
      return s.text_at(6, 32, 9) == "     NOTE" &&
             s.text_at(13, 22, 38) == " as a hazardous material liquid spill." &&
             s.text_at(19, 24, 35) == "***  PRESS ANY KEY TO CONTINUE  ***";
    });
    EXPECT_EQ(note, c.spill);
    // After the note, the recalculate-or-stop screen follows without the two questions.
    EXPECT_EQ(h.text_at(12, 23, static_cast<int>(recalculate_line.size())) == recalculate_line, c.spill);
    EXPECT_FALSE(h.keys.ever_showed(11, 14, "Do you want to calculate off-centerline dose rates?"));
  }
}

TEST(SourceScreens, WrongKeysAreRefusedWhereEachQuestionSays) {
  struct Case {
    const char* question;
    std::vector<Key> keys;  // the last one is refused
    int row, column;
    std::string_view message;
  };
  // Where a menu has digits, the refused key lies just outside its range: '5' on the four-item
  // design-basis menu, '0' on the chemical menu and '4' on the three-item transfer menu.
  const Case cases[] = {
      {"design-basis menu", {'1', '5'}, 21, 24, "INCORRECT INPUT, TRY AGAIN"},
      {"chemical menu", {'2', '0'}, 19, 24, " INCORRECT INPUT, TRY AGAIN"},
      {"tank rupture", {'2', '1', 'x'}, 17, 24, "INCORRECT RESPONSE, TRY AGAIN"},
      {"normal or transfer", {'2', '1', 'n', 'x'}, 17, 24, "INCORRECT INPUT, TRY AGAIN"},
      {"liquid or vapour", {'2', '3', 'n', 'x'}, 17, 24, "INCORRECT INPUT, TRY AGAIN"},
      {"line size", {'2', '1', 'n', 't', '4'}, 20, 24, "INCORRECT INPUT, TRY AGAIN"},
      {"duration known", {'2', '1', 'n', 't', '1', 'x'}, 19, 26, "INCORRECT INPUT, TRY AGAIN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    Harness h;
    start_at_method_menu(h);
    for (Key k : c.keys) h.keys.press(k);
    EXPECT_EQ(h.run<ProjectionProgram>().ending, Ending::script_ran_out);
    // A single beep shows that the keys leading to the question were all accepted and only the
    // last was refused.
    EXPECT_EQ(h.keys.beeps(), 1);
    EXPECT_TRUE(h.keys.ever_showed(c.row, c.column, c.message));
    // The message must have been shown at some time and be gone again by the end.
    EXPECT_NE(h.text_under(c.row, c.column, c.message), c.message);
  }
}

TEST(SourceScreens, LineSizeMenus) {
  struct Case {
    std::vector<Key> keys;
    std::vector<std::string_view> items;
    int prompt_row;
  };
  // The four line states in turn: HF static and in transfer, then ammonia liquid and vapour. The
  // static menu alone lacks the half inch. Menus of three items have their prompt on row 15, those
  // of four or five on row 16.
  const Case cases[] = {
      {{'2', '1', 'n', 'n'},
       {"     1.  One inch", "     2.  Two inch", "     3.  Three inch", "     4.  Four inch"},
       16},
      {{'2', '1', 'n', 't'}, {"     1.  One half inch", "     2.  One inch", "     3.  Two inch"}, 15},
      {{'2', '3', 'n', 'l'},
       {"     1.  One half inch", "     2.  One inch", "     3.  Two inch", "     4.  Three inch",
        "     5.  Four inch"},
       16},
      {{'2', '3', 'n', 'v'}, {"     1.  One half inch", "     2.  One inch", "     3.  Two inch"}, 15},
  };
  for (const Case& c : cases) {
    Harness h;
    start_at_method_menu(h);
    for (Key k : c.keys) h.keys.press(k);
    h.run<ProjectionProgram>();
    EXPECT_EQ(h.text_at(8, 24, 38), "What is the size of the ruptured line?");
    for (std::size_t i = 0; i < c.items.size(); ++i)
      EXPECT_EQ(h.text_under(10 + static_cast<int>(i), 24, c.items[i]), c.items[i]);
    EXPECT_EQ(h.text_at(c.prompt_row, 25, 13), "     CHOICE ?");
  }
}

TEST(SourceScreens, ADurationOutsideZeroToFiveHoursIsAskedAgain) {
  struct Case {
    const char* hours;
    const char* minutes;
    bool refused;
  };
  // The sum is what counts: 4 hours and 61 minutes make 5.02 hours and are refused, while exactly
  // 5 and exactly 0 are accepted.
  const Case cases[] = {{"4", "61", true}, {"0", "-1", true}, {"5", "0", false}, {"0", "0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hours << " h " << c.minutes << " min");
    Harness h;
    start_at_method_menu(h);
    // The typed letters choose an elevated release, AHF, no tank rupture, transfer, the half-inch
    // line and a known duration.
    h.keys.type("21nt1y").type(c.hours).enter().type(c.minutes).enter();
    h.run<ProjectionProgram>();
    EXPECT_TRUE(h.keys.ever_showed(16, 29, "HOURS:"));
    EXPECT_TRUE(h.keys.ever_showed(16, 44, "MINUTES:"));
    EXPECT_EQ(h.keys.ever_showed(19, 26, "INPUT DATA EXCEEDS RANGE, TRY AGAIN"), c.refused);
    if (c.refused) {
      // The width equals the blank length of the question's range refusal, so the message has been
      // wiped completely.
      EXPECT_EQ(h.text_at(19, 26, 38), std::string(38, ' '));
      EXPECT_EQ(h.text_at(16, 37, 7), std::string(7, ' '));  // both values are asked again
      EXPECT_EQ(h.text_at(16, 54, 5), std::string(5, ' '));
    } else {
      // The accepted cases have zero minutes, so the result shows the typed hours followed by
      // ".00".
      EXPECT_EQ(h.text_at(18, 64, 5), std::string(" ") + c.hours + ".00");
    }
  }
}

// What the system's own messages and blankings cover is given back: a refused total clears the typed
// values only (the frame's side stays), and a reading that is no number leaves the minutes' label.
TEST(DurationQuestion, RefusalsLeaveTheFrameAndTheLabelsInPlace) {
  struct Case {
    std::string_view typed;  // hours and minutes, then an accepted pair
    float duration_h;
  };
  // The first three cases give a total out of range and then a good pair: -1 and 0 are refused,
  // then 0 and 30 make 0.5. In the last two a single reading is no number, and only that one is
  // asked again: after "abc", 1 and 30 make 1.5, and after empty minutes, 15 completes 1.25.
  for (const Case& c :
       {Case{"4\r61\r1\r0\r", 1.0f}, Case{"-1\r0\r0\r30\r", 0.5f}, Case{"0\r1e30\r2\r0\r", 2.0f},
        Case{"abc\r1\r30\r", 1.5f}, Case{"1\r\r15\r", 1.25f}}) {
    SCOPED_TRACE(c.typed);
    Harness h;
    h.keys.press('y').type(c.typed);
    EXPECT_FLOAT_EQ(ask_duration(h.console, release_duration_question), c.duration_h);
    // Every screen of the answers kept the frame's side; the minutes were always typed under their label.
    int minutes_typed = 0;
    for (const Screen& s : h.keys.screens()) {
      // Screens from before the hours were asked do not have the row under test.
      if (s.text_at(16, 29, 6) != "HOURS:") continue;
      EXPECT_EQ(s.text_at(16, 78, 1), "│");
      // The minutes field starts in column 54 with a blank prompt, so a visible cursor from column
      // 55 on means that the minutes are being typed.
      if (s.cursor_visible && s.cursor_row == 16 && s.cursor_column >= 55) {
        ++minutes_typed;
        EXPECT_EQ(s.text_at(16, 44, 8), "MINUTES:");
      }
    }
    // Without this the label check inside the loop could pass by never having run.
    EXPECT_GT(minutes_typed, 0);
    EXPECT_EQ(h.text_at(16, 44, 8), "MINUTES:");
    EXPECT_EQ(h.text_at(16, 78, 1), "│");
    for (int row = 3; row <= 20; ++row) EXPECT_EQ(h.text_at(row, 78, 1), "│") << row;
  }
}

// The manual-input form typed through; each answer ends with Enter.
void type_form(Harness& h, const std::vector<std::string>& answers) {
  // An empty answer sends Enter alone, which the refusal test uses for a missing number.
  for (const std::string& answer : answers) h.keys.type(answer).enter();
}

// In the order the form asks: name, boiling point, TLV-TWA, IDLH, release rate, STEL, hours,
// minutes, molecular weight, abbreviation. Other tests replace or insert answers by index, such as
// 1 for the boiling point, 4 for the rate and 6 for the hours, so the order must not change.
const std::vector<std::string> chlorine = {"Chlorine", "-29", "1", "10", "10", "3", "1", "30", "70.9", "CL2"};

TEST(ManualInputForm, TheTypedChemicalReachesTheResult) {
  Harness h;
  start_at_method_menu(h);
  h.keys.press('2').press(manual_chemical_menu_key);
  std::vector<std::string> answers = chlorine;
  answers.insert(answers.begin() + 8, {"0", "-5"});  // molecular weights refused first
  type_form(h, answers);
  EXPECT_EQ(h.run<ProjectionProgram>().ending, Ending::script_ran_out);
  EXPECT_TRUE(h.keys.ever_showed([](const Screen& s) {
    return s.text_at(1, 1, 6) == "Date: " && s.text_at(1, 8, 10) == "06-15-1994" &&
           s.text_at(1, 65, 6) == "Time: " && s.text_at(1, 72, 5) == "14:15" &&
           s.text_at(8, 2, 25) == "BOILING TEMPERATURE (°F):" && s.text_at(6, 28, 10) == " Chlorine " &&
           s.text_at(10, 56, 4) == " 10 " && s.text_at(20, 1, 78) == std::string(78, '-');
  }));
  EXPECT_TRUE(h.keys.ever_showed(16, 29, "MUST BE ABOVE ZERO"));
  EXPECT_EQ(h.keys.beeps(), 2);
  const SharedRecord& r = h.record;
  EXPECT_EQ(r.chemical_full_name, "Chlorine");
  EXPECT_EQ(r.chemical_abbrev, "CL2");
  EXPECT_EQ(r.boiling_temp_f, -29);
  EXPECT_EQ(r.tlv_twa_ppm, 1);
  EXPECT_EQ(r.idlh_ppm, 10);
  EXPECT_EQ(r.stel_ppm, 3);
  EXPECT_EQ(r.release_rate_lbs, 10);
  EXPECT_FLOAT_EQ(r.release_rate_gps, 4545.4f);
  EXPECT_FLOAT_EQ(r.release_duration_h, 1.5f);
  EXPECT_FLOAT_EQ(r.molecular_weight, 70.9f);
  EXPECT_EQ(r.first_aid_1, "Remove victim from area and immediately");
  EXPECT_EQ(h.text_at(3, 21, 44), "OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE");
  EXPECT_EQ(h.text_at(8, 14, 22), " 6.85E+01     Shelter ");
  EXPECT_EQ(h.text_at(14, 14, 21), " 4.83E+00      None  ");
  EXPECT_EQ(h.text_at(5, 14, 9), "CL2 Conc.");
}

TEST(ManualInputForm, IsPrintedWhenThereIsAPrinter) {
  Harness h;
  start_at_method_menu(h);
  h.record.printer_flag = "";
  h.keys.press('2').press(manual_chemical_menu_key);
  type_form(h, chlorine);
  h.run<ProjectionProgram>();
  const std::string printed = h.printed();
  ASSERT_EQ(printed.size(), 25u * 82u + 3u);
  EXPECT_EQ(printed.substr(0, 82),
            "Date:  06-15-1994" + std::string(47, ' ') + "Time:  14:15" + std::string(4, ' ') + "\r\n");
  EXPECT_EQ(printed.substr(17 * 82, 32), " CHEMICAL ABBREVIATION:     CL2 ");
  EXPECT_EQ(printed.substr(25 * 82), "\f\r\n");
}

// Numbers the form takes whose results no single holds: the restart screen ends the program before
// any result is shown.
TEST(ManualInputForm, AResultNoSingleHoldsEndsTheProgramThroughTheRestartScreen) {
  const struct {
    const char* what;
    std::vector<std::pair<std::size_t, std::string>> typed;  // answers in place of chlorine's
  } cases[] = {
      {"the rate in grams", {{4, "1E37"}}},
      {"the duration", {{6, "3.4E38"}, {7, "3.4E38"}}},
      {"the concentrations", {{4, "1E35"}, {8, "0.001"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    start_at_method_menu(h);
    h.keys.press('2').press(manual_chemical_menu_key);
    std::vector<std::string> answers = chlorine;
    for (const auto& [at, answer] : c.typed) answers[at] = answer;
    type_form(h, answers);
    h.keys.press(' ');
    EXPECT_EQ(h.run<ProjectionProgram>().ending, Ending::program_ended);
    EXPECT_TRUE(h.keys.ever_showed(22, 23, "R E S T A R T  P R O G R A M"));
    EXPECT_FALSE(h.keys.ever_showed(3, 21, "OFFSITE DOSE PROJECTION"));
    EXPECT_TRUE(h.keys.script_done());
  }
}

// A refused number's message reaches over the label to the right of its field; the label comes back,
// on the screen and in the copy on paper.
TEST(ManualInputForm, RefusedNumbersLeaveTheLabelsOfTheirRowsInPlace) {
  Harness h;
  start_at_method_menu(h);
  h.record.printer_flag = "";
  h.keys.press('2').press(manual_chemical_menu_key);
  std::vector<std::string> answers = chlorine;
  answers.insert(answers.begin() + 6, {"nan", ""});        // hours
  answers.insert(answers.begin() + 4, {"1,000", "1e39"});  // release rate
  answers.insert(answers.begin() + 1, {"abc"});            // boiling temperature
  type_form(h, answers);
  h.run<ProjectionProgram>();
  EXPECT_EQ(h.keys.beeps(), 5);
  const std::string printed = h.printed();
  for (const auto& [label_row, row_label] :
       {std::pair{8, "TLV-TWA LEVEL:"}, {12, "STEL LEVEL:"}, {14, "Minutes:"}}) {
    const int row = label_row;
    const std::string_view label = row_label;
    EXPECT_TRUE(h.keys.ever_showed([&](const Screen& s) {
      return s.text_at(6, 28, 10) == " Chlorine " && s.text_under(row, 40, label) == label &&
             s.text_at(18, 2, 22) == "CHEMICAL ABBREVIATION:";
    })) << label;
    EXPECT_EQ(printed.substr((row - 1) * 82 + 39, std::string_view(label).size()), label);
  }
}

TEST(ManualInputForm, BoilingPointAboveTheAmbientTemperatureIsALiquidSpill) {
  struct Case {
    const char* boiling_f;
    bool spill;
  };
  for (const Case c : {Case{"62", false}, Case{"62.5", true}}) {
    Harness h;
    start_at_method_menu(h, 62);
    h.keys.press('3').press(manual_chemical_menu_key);
    std::vector<std::string> answers = chlorine;
    answers[1] = c.boiling_f;
    type_form(h, answers);
    h.run<ProjectionProgram>();
    EXPECT_EQ(h.keys.ever_showed(6, 32, "     NOTE"), c.spill) << c.boiling_f;
    EXPECT_EQ(h.text_at(3, 20, 42) == "OFFSITE DOSE PROJECTION FOR GROUND RELEASE", !c.spill) << c.boiling_f;
  }
}

TEST(ManualInputForm, OnTheFieldSamplingPathTheFormGoesToFieldSampling) {
  Harness h;
  start_at_method_menu(h);
  h.record.release_rate_gps = 123;
  h.keys.press('4').press('y').press(manual_chemical_menu_key);
  type_form(h, chlorine);
  const auto outcome = h.run<ProjectionProgram>();
  EXPECT_EQ(outcome.ending, Ending::hand_over);
  EXPECT_EQ(outcome.next, ProgramId::field);
  EXPECT_EQ(h.text_at(20, 23, 19), "    `PLEASE WAIT'  ");
  EXPECT_EQ(h.record.release_rate_lbs, 10);
  EXPECT_EQ(h.record.release_rate_gps, 123);  // ZQFIELD finds the source itself
}

TEST(ManualInputForm, TypedTextsKeepPrintableCharactersThatFitTheForm) {
  EXPECT_EQ(form_text("Chlorine"), "Chlorine");
  // Escape, bell and delete are dropped, while the printable "[2J" of the escape sequence stays as
  // ordinary text. The literal is split because the hex escape would otherwise take in the digit 2
  // that follows it.
  EXPECT_EQ(form_text("Cl\x1b[2J\x07"
                      "2\x7f"),
            "Cl[2J2");
  EXPECT_EQ(form_text("Äthylen °"), "Äthylen °");
  EXPECT_EQ(form_text(std::string(60, 'x')), std::string(52, 'x'));
  // Room is counted in characters: the result has 52 of them but 53 bytes, since the accented
  // letter takes two in UTF-8.
  EXPECT_EQ(form_text(std::string(51, 'x') + "éé"), std::string(51, 'x') + "é");
}

TEST(SourceScreens, MenuItems) {
  // The two indents are those of the chemical menu and the line-size menu.
  EXPECT_EQ(menu_item(6, 4, "Other - Manual Parameter Input"), "      4.  Other - Manual Parameter Input");
  EXPECT_EQ(menu_item(5, 1, "One half inch"), "     1.  One half inch");
}

}  // namespace
}  // namespace zq::projection
