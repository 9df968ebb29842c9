/*
 * Checks the summary screen cell by cell through a harness that holds a record, a clock, typed
 * keys and a screen to read back. The Summary fixture fills the record with distinct values, and
 * keys are queued before show is called, because show_summary does not return until it reads a yes
 * or no. Other checks compare number forms on screen and on paper, the overwriting of unused
 * measurements and the refusal of other keys.
 */
#include "meteo/summary.h"
#include "meteo/meteo_printout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meteo/meteo_program.h"
#include "testing/harness.h"
#include "testing/records.h"
#include "text/cp437.h"

namespace zq::meteo {
namespace {

using testing::Ending;
using testing::Harness;

// Repeats a whole string because "─" takes three bytes in UTF-8, so the fill constructor of
// std::string, which repeats one char, can't build the frame line.
std::string repeated(std::string_view piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// Values that tell the two releases and every field apart.
void distinct_values(SharedRecord& r) {
  // The sectors set below agree with these directions: 191 blows toward 11, which is N, and 22.5
  // toward 202.5, which is SSW. The fields are set directly, so nothing is derived here.
  r.wind_from_3m = 191;
  r.wind_from_20m = 22.5f;
  r.wind_speed_3m = 2;
  r.wind_speed_20m = 4;
  r.delta_t_10m = -0.1f;
  r.delta_t_20m = 0.5f;
  r.stability_ground = "   C/SLIGHTY UNSTABLE";
  r.stability_elevated = "  F/MODERATELY STABLE";
  r.sector_ground = "N";
  r.sector_elevated = "SSW";
  r.sigma_theta_3m = 2.5f;
  r.sigma_theta_20m = 13;
  r.ambient_temp_f = 62;
}

struct Placed {
  int row, column;
  std::string text;
  int colour;
};

// The text at its place, every cell of it in the colour.
void expect_placed(const Harness& h, const Placed& p) {
  // Cells are counted after conversion to code page 437, where "│" is one byte. In UTF-8 it is
  // three, and the colour check would run past the text.
  const int length = static_cast<int>(utf8_to_cp437(p.text).size());
  EXPECT_EQ(h.text_under(p.row, p.column, p.text), p.text) << p.row << "," << p.column;
  for (int c = p.column; c < p.column + length; ++c)
    EXPECT_EQ(h.cell(p.row, c).foreground, p.colour) << p.row << "," << c << " " << p.text;
}

class Summary : public ::testing::Test {
 protected:
  Summary() { distinct_values(h.record); }
  // Queue the answer in h.keys first; without a y or n the question has nothing to end on.
  bool show(bool showing_defaults, MeasuredInUse in_use) {
    return show_summary(h.console, h.record, h.clock, showing_defaults, in_use);
  }
  Harness h;
};

TEST_F(Summary, ColourVariant) {
  h.record.monitor_flag = "GOOD";
  h.keys.type("y");
  EXPECT_TRUE(show(true, {true, true}));
  const std::string top = "┌" + repeated("─", 78) + "┐";
  const std::string bottom = "└" + repeated("─", 78) + "┘";
  const Placed expected[] = {
      {3, 1, " Date: ", 6},
      {3, 8, "06-15-1994", 3},
      {3, 65, "Time: ", 6},
      {3, 72, "14:15", 3},
      {4, 29, "METEOROLOGICAL INPUT DATA", 14},
      {5, 29, "-------------------------", 6},
      {6, 31, "** DEFAULT VALUES **", 14},
      {7, 8, "GROUND RELEASE DATA", 4},
      {7, 52, "ELEVATED RELEASE DATA", 5},
      {8, 1, top, 6},
      {9, 2, " Wind Direction at 3 M:   ", 6},
      {9, 34, " 191 ", 4},
      {9, 40, "│ Wind Direction at 20 M:  ", 6},
      {9, 75, " 22.5 ", 5},
      {11, 2, " Wind Speed at 3 M level:       ", 6},
      {11, 34, " 2 ", 4},
      {11, 40, "│ Wind Speed at 20 M level:      ", 6},
      {11, 75, " 4 ", 5},
      {13, 2, " Delta T at 10 M - 3 M is:    ", 6},
      {13, 34, "-.1 ", 4},
      {13, 40, "│ Delta T at 20 M - 3 M is:    ", 6},
      {13, 75, " .5 ", 5},
      {15, 2, " Stability Class:", 6},  // its last blanks lie under the class text
      {15, 19, "   C/SLIGHTY UNSTABLE", 4},
      {15, 40, "│ Stability Class: ", 6},
      {15, 60, "  F/MODERATELY STABLE", 5},
      {17, 2, " The affected sector is:           ", 6},  // the sector is written over its end
      {17, 40, "│ The affected sector is:           ", 6},
      {17, 76, "SSW", 5},
      {19, 2, " Standard Deviation at 3 M: ", 6},
      {19, 34, " 2.5 ", 4},
      {19, 40, "│ Standard Deviation at 20 M: ", 6},
      {19, 75, " 13 ", 5},
      {10, 40, "│", 6},
      {12, 40, "│", 6},
      {14, 40, "│", 6},
      {16, 40, "│", 6},
      {18, 40, "│", 6},
      {20, 1, bottom, 6},
      {21, 20, "The Average Ambient Air Temperature is: ", 6},
      {21, 60, " 62 ", 9},
      {21, 66, "°F", 6},
      {23, 22, "  IS THE DATA LISTED ABOVE CORRECT? (Y/N)", 14},
  };
  for (const Placed& p : expected) {
    // The ground sector label covers columns 2 to 36 and the sector is written at 35, so only the
    // 33 cells up to column 34 still show the label.
    if (p.row == 17 && p.column == 2) {
      EXPECT_EQ(h.text_at(17, 2, 33), p.text.substr(0, 33));
      expect_placed(h, {17, 35, "N", 4});
      continue;
    }
    expect_placed(h, p);
  }
  // 248 is the degree sign in code page 437.
  EXPECT_EQ(h.cell(21, 66).ch, 248);
  // The console is left in the normal text colour, not in the heading colour of the question.
  EXPECT_EQ(h.console.screen().foreground, 6);
}

// Small and large values on screen and on paper: unscaled while seven digit places hold them.
TEST(SummaryNumbers, ValuesSwitchToTheExponentFormAtTheSamePointOnScreenAndOnPaper) {
  // Positive numbers keep a blank for the sign, and no zero stands before the point. 1e-7 needs
  // seven decimals and stays plain, 1e-8 needs eight and switches; 9999999 has seven digits, 1e7
  // has eight. 1.234e-5 switches too, since .00001234 takes eight places.
  const struct {
    float v;
    std::string text;
  } cases[] = {
      {0.005f, " .005"}, {-0.001f, "-.001"},        {0.0001f, " .0001"},   {1e-7f, " .0000001"},
      {1e-8f, " 1E-08"}, {1.234e-5f, " 1.234E-05"}, {9999999, " 9999999"}, {1e7f, " 1E+07"},
  };
  const std::string magenta = std::string{'\x1b', 'r', '\x01'};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Harness h;
    distinct_values(h.record);
    h.record.monitor_flag = "GOOD";
    h.record.delta_t_10m = c.v;
    h.keys.type("y");
    // delta_t must be in use here, or "N/A" would cover the number under test. The six cells 34 to
    // 39 show " 1.234E-05" as " 1.234".
    show_summary(h.console, h.record, h.clock, false, {true, false});
    // The frame's "│" at column 40 is drawn after the value and cuts a wider one.
    EXPECT_EQ(h.text_at(13, 34, 6), (c.text + " ").substr(0, 6));
    EXPECT_EQ(h.text_at(13, 40, 1), "│");
    // Stays empty when no printed line has the label, and then the search below fails.
    std::string printed;
    for (const PrintLine& line : meteorological_report(h.record, h.clock, {true, false}))
      if (line.bytes().find("Delta T at 10M-3M is:") != std::string::npos) printed = line.bytes();
    EXPECT_NE(printed.find(magenta + c.text + " "), std::string::npos) << printed;
  }
}

TEST_F(Summary, MonochromeVariantWritesEachValueRightAfterItsLabel) {
  // A colour set beforehand that the monochrome variant must leave alone: every cell is expected
  // in 3 afterwards.
  h.console.set_colour(3);
  h.keys.type("n");
  EXPECT_FALSE(show(false, {true, true}));
  const Placed expected[] = {
      {3, 1, "Date: 06-15-1994", 3},
      {3, 65, "Time: ", 3},
      {3, 72, "14:15", 3},
      {9, 2,
       "Wind Direction at 3 M:           "
       " 191 ",
       3},
      {9, 40,
       "│ Wind Direction at 20 M:          "
       " 22.5 ",
       3},
      {11, 2,
       "Wind Speed at 3 M level:         "
       " 2 ",
       3},
      {11, 40,
       "│ Wind Speed at 20 M level:        "
       " 4 ",
       3},
      {13, 2,
       "Delta T at 10 M - 3 M is:        "
       "-.1 ",
       3},
      {13, 40,
       "│ Delta T at 20 M - 3 M is:        "
       " .5 ",
       3},
      {15, 2,
       "Stability Class: "
       "   C/SLIGHTY UNSTABLE",
       3},
      {15, 40,
       "│ Stability Class: "
       "  F/MODERATELY STABLE",
       3},
      {17, 2,
       "The affected sector is:           "
       "N",
       3},
      {17, 40,
       "│ The affected sector is:           "
       "SSW",
       3},
      {19, 2, "Standard Deviation at 3 M:  ", 3},
      {19, 34, " 2.5 ", 3},
      {19, 40, "│ Standard Deviation at 20 M:  ", 3},
      {19, 75, " 13 ", 3},
      {21, 20, "The Average Ambient Air Temperature is: ", 3},
      {21, 60, " 62 ", 3},
      {21, 66, "°F", 3},
      {23, 22, "  IS THE DATA LISTED ABOVE CORRECT? (Y/N) ", 3},
  };
  for (const Placed& p : expected) expect_placed(h, p);
  EXPECT_EQ(h.text_at(6, 31, 20), std::string(20, ' '));  // no banner
  for (int row = 1; row <= 23; ++row)
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(h.cell(row, column).foreground, 3) << row;
}

// The values are written first and "N/A" over them: a sign or digits beyond the three letters stay.
TEST_F(Summary, MeasurementsNotInUseShowAsNotApplicable) {
  // Written as " 12.25 " from column 34, its characters take columns 35 to 39; the three letters
  // cover 35 to 37 and leave "25".
  h.record.sigma_theta_3m = 12.25f;
  for (bool colour : {true, false}) {
    h.record.monitor_flag = colour ? "GOOD" : "";
    h.keys.type("y");
    show(false, {});
    // -.1 at column 34, or right after its monochrome label at column 35
    EXPECT_EQ(h.text_at(13, 34, 5), colour ? "-N/A " : " N/A ");
    // The same in both variants, because the monochrome deviation line also names column 34 for
    // its value.
    EXPECT_EQ(h.text_at(19, 34, 6), " N/A25");
    EXPECT_EQ(h.text_at(13, 75, 5), " N/A ");
    EXPECT_EQ(h.text_at(19, 75, 5), " N/A ");
    if (colour) {
      EXPECT_EQ(h.cell(13, 35).foreground, 4);
      EXPECT_EQ(h.cell(19, 77).foreground, 5);
    }
  }
}

TEST_F(Summary, OtherKeysAreRefusedUntilYesOrNo) {
  h.record.monitor_flag = "GOOD";
  // X, 7 and F2 are refused with one beep each; the capital N then ends the question.
  h.keys.type("X7").press(key_f2).type("N");
  EXPECT_FALSE(show(true, {}));
  EXPECT_EQ(h.keys.beeps(), 3);
  // The message is gone by the time show returns, so the screens shown along the way are searched
  // for it.
  EXPECT_TRUE(h.keys.ever_showed([](const Screen& s) {
    return s.text_at(22, 30, 26) == "INCORRECT INPUT, TRY AGAIN" && s.at(22, 30).foreground == 8 &&
           s.text_at(6, 31, 20) == "** DEFAULT VALUES **";
  }));
  // One blank more than the message's 26 characters, matching the blank_length of the refusal.
  EXPECT_EQ(h.text_at(22, 30, 27), std::string(27, ' '));
  EXPECT_EQ(h.text_at(6, 31, 20), "** DEFAULT VALUES **");
  EXPECT_EQ(h.text_at(23, 22, 41), "  IS THE DATA LISTED ABOVE CORRECT? (Y/N)");
  for (Key yes : {'y', 'Y'}) {
    h.keys.press(yes);
    EXPECT_TRUE(show(false, {}));
  }
  h.keys.press('n');
  EXPECT_FALSE(show(false, {}));
}

}  // namespace
}  // namespace zq::meteo
