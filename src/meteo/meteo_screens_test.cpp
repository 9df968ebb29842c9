/*
 * The entry screens are called here directly, without the program around them. The keys are queued
 * first, the function then runs until it has an acceptable answer and returns, and the last screen
 * and the record are compared with what is expected. One table serves all the number screens, with
 * a refused and an accepted entry for each. The title selection has tests of its own, which also
 * cover the drawing of its panel.
 */
#include "meteo/meteo_screens.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/harness.h"

namespace zq::meteo {
namespace {

using testing::Harness;

// Written out here, so that a changed wording in the screens makes these tests fail.
constexpr const char* range_message = "INPUT DATA EXCEEDS RANGE, TRY AGAIN";

// A number screen: an entry out of range, then one in range at its edge.
struct NumberCase {
  // Names the case in a failure message.
  const char* what;
  // A plain function pointer: lambdas without captures convert to it, and
  // enter_ambient_temperature fits as it is because it takes no level.
  void (*enter)(Console&, SharedRecord&);
  int question_row, question_column;
  const char* question;
  int entry_row, entry_column;
  const char* prompt;
  // Typed first and outside the range; the entry below it is then accepted.
  const char* refused;
  const char* accepted;
  // The field the number should end up in, as a pointer to member, so that one loop can read a
  // different field for each case.
  float SharedRecord::*stored;
  float value;
  int message_row, message_column;
  const char* message;
};

// The accepted entry lies on an end of the range or, for the lowest speed, just above it. Where
// two levels share a range, they divide its ends between them: direction is tried at 360 for 20 m
// and at 0 for 3 m.
const NumberCase number_cases[] = {
    {"direction 20 m",
     [](Console& c, SharedRecord& r) { enter_wind_direction(c, r, ReleaseLevel::elevated); }, 9, 15,
     "             at the 20 meter level?", 14, 29, " WIND DIRECTION ", "360.5", "360",
     &SharedRecord::wind_from_20m, 360, 17, 24, range_message},
    {"direction 3 m", [](Console& c, SharedRecord& r) { enter_wind_direction(c, r, ReleaseLevel::ground); },
     9, 15, "             at the 3 meter level?", 14, 29, " WIND DIRECTION ", "-1", "0",
     &SharedRecord::wind_from_3m, 0, 17, 24, range_message},
    {"speed 20 m, zero", [](Console& c, SharedRecord& r) { enter_wind_speed(c, r, ReleaseLevel::elevated); },
     9, 16, "What is the wind speed in mph at the 20 meter level?", 12, 20, "           MPH AT 20 M ", "0",
     "100", &SharedRecord::wind_speed_20m, 100, 17, 24, range_message},
    {"speed 3 m", [](Console& c, SharedRecord& r) { enter_wind_speed(c, r, ReleaseLevel::ground); }, 9, 16,
     "What is the wind speed in mph at the 3 meter level?", 12, 20, "           MPH AT 3 M ", "100.01", ".01",
     &SharedRecord::wind_speed_3m, 0.01f, 17, 24, range_message},
    {"ambient", enter_ambient_temperature, 9, 21, "        of the outside air?", 15, 21,
     "          TEMPERATURE ", "121", "-40", &SharedRecord::ambient_temp_f, -40, 20, 24, range_message},
    {"delta T 20 m", [](Console& c, SharedRecord& r) { enter_delta_t(c, r, ReleaseLevel::elevated); }, 10, 26,
     "Enter delta T from 20 M - 3 M.", 13, 26, "          DELTA T ", "10.1", "-6", &SharedRecord::delta_t_20m,
     -6, 17, 24, " INPUT DATA EXCEEDS RANGE, TRY AGAIN"},
    {"delta T 10 m", [](Console& c, SharedRecord& r) { enter_delta_t(c, r, ReleaseLevel::ground); }, 10, 26,
     "Enter delta T from 10 M - 3 M.", 13, 26, "         DELTA T ", "-4.1", "5", &SharedRecord::delta_t_10m,
     5, 17, 24, range_message},
    {"sigma 20 m", [](Console& c, SharedRecord& r) { enter_sigma_theta(c, r, ReleaseLevel::elevated); }, 10,
     7, " Enter the Standard Deviation value of the wind at the 20 M level.", 13, 24,
     "     STANDARD DEVIATION ", "32.5", "32", &SharedRecord::sigma_theta_20m, 32, 17, 24, range_message},
    {"sigma 3 m", [](Console& c, SharedRecord& r) { enter_sigma_theta(c, r, ReleaseLevel::ground); }, 10, 8,
     "Enter the Standard Deviation value of the wind at the 3 M level.", 13, 24, "      STANDARD DEVIATION ",
     "-0.5", "0", &SharedRecord::sigma_theta_3m, 0, 17, 24, range_message},
};

TEST(EntryScreens, AnEntryOutOfRangeIsRefusedAndAskedAgain) {
  for (const NumberCase& c : number_cases) {
    Harness h;
    // No case expects 7, so the check below cannot pass on a value left from before.
    h.record.*c.stored = 7;
    // Both entries are queued before the call, since the function does not return in between.
    h.keys.type(c.refused).enter().type(c.accepted).enter();
    c.enter(h.console, h.record);
    EXPECT_EQ(h.record.*c.stored, c.value) << c.what;
    EXPECT_EQ(h.keys.beeps(), 1) << c.what;
    // The question mark and its blank are added by the screen and are not in the table.
    const std::string prompt = std::string(c.prompt) + "? ";
    const std::string message = c.message;
    const int message_length = static_cast<int>(message.size());
    // Message and refused entry must be seen on one and the same screen. Six cells are compared
    // after the prompt: 360.5 is filled up with one blank, while 100.01 takes all six.
    EXPECT_TRUE(h.keys.ever_showed([&](const Screen& s) {
      return s.text_at(c.message_row, c.message_column, message_length) == message &&
             s.text_at(c.entry_row, c.entry_column, static_cast<int>(prompt.size()) + 6) ==
                 (prompt + c.refused + "      ").substr(0, prompt.size() + 6);
    })) << c.what;
    // The message must have been cleared by the time the function returns.
    EXPECT_EQ(h.text_at(c.message_row, c.message_column, message_length), std::string(message_length, ' '))
        << c.what;
    // The refused entry was blanked before the question came again.
    const std::string answer = prompt + c.accepted;
    // The three blanks after the answer matter: with 360 typed over 360.5, an entry that had not
    // been cleared would still show .5 here.
    EXPECT_EQ(h.text_at(c.entry_row, c.entry_column, static_cast<int>(answer.size()) + 3), answer + "   ")
        << c.what;
    // The question lines are not written again after a refusal, so this shows that clearing the
    // message and the entry left them alone.
    EXPECT_EQ(h.text_at(c.question_row, c.question_column, static_cast<int>(std::string(c.question).size())),
              c.question)
        << c.what;
    // Two opposite corners stand for the frame, which must have survived the typing.
    EXPECT_EQ(h.text_at(2, 2, 1), "┌") << c.what;
    EXPECT_EQ(h.text_at(21, 78, 1), "┘") << c.what;
  }
}

TEST(EntryScreens, WindDirectionQuestionAndItsDerivedFields) {
  Harness h;
  // The other level gets only its to-direction. Its sector is expected below all the same, because
  // an entry at one level works out the sectors of both.
  h.record.wind_to_3m = 22.5f;
  h.keys.type("192").enter();
  enter_wind_direction(h.console, h.record, ReleaseLevel::elevated);
  EXPECT_EQ(h.text_at(7, 15, 50), "In degrees, what direction is the wind coming from");
  EXPECT_EQ(h.text_at(12, 15, 39), "        (Enter a number from 0 to 360.)");
  // 192 - 180 = 12, just past the 11.25 degrees where the sector N ends, hence NNE.
  EXPECT_EQ(h.record.wind_to_20m, 12.0f);
  EXPECT_EQ(h.record.sector_elevated, "NNE");
  EXPECT_EQ(h.record.sector_ground, "NNE");
}

TEST(EntryScreens, AmbientTemperatureQuestion) {
  Harness h;
  // Accepted at the first try, so the screen still has its first drawing when the texts are read.
  h.keys.type("70").enter();
  enter_ambient_temperature(h.console, h.record);
  EXPECT_EQ(h.text_at(7, 21, 39), "What is the average ambient temperature");
  EXPECT_EQ(h.text_at(11, 21, 29), "     (In degrees fahrenheit.)");
}

TEST(EntryScreens, TextThatIsNoNumberIsAskedAgainWithoutTheRangeMessage) {
  Harness h;
  // The word is followed by Enter like a number. It is not taken as zero, which would be out of
  // range for a speed and bring up the range message.
  h.keys.type("fast").enter().type("12").enter();
  enter_wind_speed(h.console, h.record, ReleaseLevel::ground);
  EXPECT_EQ(h.record.wind_speed_3m, 12.0f);
  EXPECT_EQ(h.record.wind_speed_3m_ms, 12 * 0.447f);
  EXPECT_FALSE(h.keys.ever_showed(17, 24, range_message));
}

// ---- title selection ----------------------------------------------------------

std::string rule(int count) {
  // The line character takes several bytes in UTF-8, so a string cannot be filled with it by count
  // and is built up piece by piece.
  std::string text;
  for (int i = 0; i < count; ++i) text += "─";
  return text;
}

TEST(TitleSelection, PanelTitlesAndTheGroundClassTheSame) {
  Harness h;
  // A small letter is taken like a capital. Neither of the two answers needs Enter.
  h.keys.type("d");
  h.keys.type("y");
  select_titles(h.console, h.record);
  EXPECT_EQ(h.record.stability_elevated, "            D/NEUTRAL");
  EXPECT_EQ(h.record.stability_ground, "            D/NEUTRAL");
  const std::pair<int, std::string> texts[] = {
      {4, "Select the title for the"}, {5, "ELEVATED Stability Class."}, {16, "Select A,B,C,D,E,F or G."}};
  for (const auto& [row, text] : texts) EXPECT_EQ(h.text_at(row, 4, static_cast<int>(text.size())), text);
  const char* titles[] = {
      "A - Extremely Unstable", "B - Moderately Unstable", "C - Slightly Unstable", "D - Neutral",
      "E - Slightly Stable",    "F - Moderately Stable",   "G - Extremely Stable"};
  // Class order is row order: the title with index i stands on row 7 + i.
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(h.text_at(7 + i, 5, static_cast<int>(std::string(titles[i]).size())), titles[i]);
  // Rows 6 and 14 are left out because their rules bring a joint to this column instead of the
  // plain line.
  for (int row : {3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 15, 16}) EXPECT_EQ(h.text_at(row, 30, 1), "│") << row;
  EXPECT_EQ(h.text_at(6, 3, 28), rule(27) + "┤");
  EXPECT_EQ(h.text_at(14, 3, 28), rule(27) + "┤");
  // 27 cells, the joint and 47 more make the 75 cells from column 3 to 77, so a gap between the
  // two pieces of this rule would show.
  EXPECT_EQ(h.text_at(17, 3, 75), rule(27) + "┴" + rule(47));
  // The blank at the end shows that the rule stops after 29 cells.
  EXPECT_EQ(h.text_at(8, 34, 36), std::string(6, ' ') + rule(29) + " ");
  // Here a blank on each side pins the rule to columns 32 to 76.
  EXPECT_EQ(h.text_at(10, 31, 47), " " + rule(45) + " ");
  EXPECT_EQ(h.text_at(6, 40, 29), "Is the GROUND LEVEL Stability");
  EXPECT_EQ(h.text_at(7, 39, 31), "Class the same as the ELEVATED?");
  EXPECT_EQ(h.text_at(9, 40, 22), "     Y (yes) or N (no)");
}

TEST(TitleSelection, TheGroundClassByItsOwnTitleAfterRefusedKeys) {
  Harness h;
  h.keys.type("h").press(key_f2).type("c");  // elevated: two refusals, then C
  h.keys.type("x").type("n");                // same? one refusal, then no
  h.keys.type("1").type("F");                // ground: one refusal, then F
  select_titles(h.console, h.record);
  EXPECT_EQ(h.record.stability_elevated, "  C/SLIGHTLY UNSTABLE");
  EXPECT_EQ(h.record.stability_ground, "  F/MODERATELY STABLE");
  // One beep for each refused key: two for the elevated class, one for the yes or no and one for
  // the ground class.
  EXPECT_EQ(h.keys.beeps(), 4);
  EXPECT_TRUE(h.keys.ever_showed(19, 24, "INCORRECT INPUT, TRY AGAIN"));
  // The last refusal came from the ground question, which clears 29 cells, three more than the
  // message needs.
  EXPECT_EQ(h.text_at(19, 24, 29), std::string(29, ' '));
  EXPECT_EQ(h.text_at(13, 40, 31), "What is the title of the GROUND");
  EXPECT_EQ(h.text_at(14, 40, 26), "    LEVEL Stability Class?");
  EXPECT_EQ(h.text_at(16, 40, 27), "   Select A,B,C,D,E,F or G.");
}

}  // namespace
}  // namespace zq::meteo
