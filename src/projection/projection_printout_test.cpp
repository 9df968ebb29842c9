/*
 * Checks the printed report against byte strings put together here by hand, not with the program's
 * own line builders. The main test runs the whole program from a prepared record, lets it print,
 * and compares the printer stream with a header, 25 screen rows and a footer. The small helpers
 * build those parts from columns and control bytes, so a change of layout has to be made both in
 * the program and here. Two further tests call the builders directly, for the time line and for
 * releases that have no title.
 */
#include "projection/projection_printout.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

#include "projection/projection_program.h"
#include "testing/harness.h"
#include "testing/records.h"
#include "text/cp437.h"

namespace zq::projection {
namespace {

using testing::Harness;

// ---- the expected bytes, written out from the report's and the screen's layout ----

const std::string crlf = "\r\n";
// Selects the ribbon colour given by the byte that follows: 0 is black, 1 magenta and 2 cyan in
// the strings below.
const std::string esc_r =
    "\x1b"
    "r";
// Starts double width. The expected stream repeats it on each wide line, whereas a colour stays in
// force across line ends.
const std::string so = "\x0e";

std::string spaces(int n) { return std::string(n, ' '); }

std::string repeat(std::string_view text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// One row of the screen copy: 80 code page 437 characters with the texts at their columns.
std::string screen_row(std::initializer_list<std::pair<int, std::string>> texts = {}) {
  std::string row(80, ' ');
  for (const auto& [column, text] : texts) {
    // Converted before it is measured: a box-drawing character takes three bytes in UTF-8 but one
    // in code page 437, and the row counts one byte per column.
    const std::string cp437 = utf8_to_cp437(text);
    // Columns count from 1, so column 38 is written at index 37. A text that ran past column 80
    // would lengthen the row instead of being cut.
    row.replace(column - 1, cp437.size(), cp437);
  }
  return row + crlf;
}

// The date label needs no colour code, but the time label must go back to black because the
// magenta of the date is still in force. The zero byte is appended as a character, since a string
// literal holding it would count as empty and add nothing.
std::string expected_header(int title_tab, std::string_view title) {
  return crlf + crlf +                                                             // two empty lines
         spaces(59) + "Date: " + esc_r + "\x01" + "06-15-1994" + crlf +            // magenta date
         crlf +                                                                    //
         spaces(59) + esc_r + '\0' + "Time: " + esc_r + "\x01" + "14:15" + crlf +  // black, magenta time
         crlf + crlf + crlf + crlf +                                               // four empty lines
         spaces(16) + so + esc_r + "\x02" + "     EMERGENCY DIRECTOR" + crlf +     // wide, cyan
         crlf + crlf +                                                             //
         spaces(15) + so + "DOSE CALCULATION INFORMATION" + crlf +                 // still cyan
         crlf +                                                                    //
         spaces(title_tab - 1) + so + std::string(title) + crlf +                  // the title
         spaces(2) + so + esc_r + '\0' + std::string(39, '-') + crlf;              // black rule
}

std::string expected_footer() {
  // The form feed is a printer line of its own, so it too is followed by a line end.
  return crlf + crlf + crlf + spaces(2) + so + esc_r + '\0' + std::string(39, '-') + crlf + "\f" + crlf;
}

// The values that differ between the two releases on the result screen. They are kept as the text
// shown, so leading and trailing blanks are part of what is compared. The five concentrations
// belong to the five distances, nearest first, and the nine panel lines run down the right side.
struct Release {
  std::string abbrev;
  std::string ppm[5];
  std::string panel[9];
  std::string speed, duration, rate;
};

const Release ahf_transfer_break{
    "AHF",
    {" 5.50E+03", " 1.97E+03", " 1.10E+03", " 6.37E+02", " 4.92E+02"},
    {"│ IDLH for AHF is 20 ppm in 30 minutes.", "│ Its STEL is  3  ppm for 15 minutes.",
     "│ Its TLV-TWA is  3  ppm for 8 hours.", "│         -----------------------",
     "│ If individual gets exposed to AHF:", "│              -----------",
     "│ Immediately flush eyes and skin with   ", "│ water.  Perform artificial respiration ",
     "│ if breathing stops.  Take to hospital. "},
    " 4",
    " 0.28",
    " 4.23E+04"};

const Release nh3_tank_rupture{
    "NH3",
    {" 1.15E+05", " 3.85E+04", " 2.14E+04", " 1.21E+04", " 9.34E+03"},
    {"│ IDLH for NH3 is 500 ppm in 30 minutes.", "│ Its STEL is  50  ppm for 15 minutes.",
     "│ Its TLV-TWA is  25  ppm for 8 hours.", "│         -----------------------",
     "│ If individual gets exposed to NH3:", "│              -----------",
     "│ Quickly wash eyes with lots of water.  ", "│ Remove penetrated clothes and flush skin",
     "│ with water.  Get medical attention.   "},
    " 2",
    " 0.02",
    " 3.41E+05"};

// The plain result screen after the report blanked its date, time and title: 25 rows.
std::string expected_screen_copy(const Release& r, int title_column, const std::string& underline) {
  const char* distances[] = {" .3  MILE", " 1  MILE", " 2  MILES", " 5  MILES", "10  MILES"};
  // Rows 1 to 3 are empty because the date, time and title were blanked. Row 4 keeps the underline
  // of the title.
  std::string copy = screen_row() + screen_row() + screen_row() + screen_row({{title_column, underline}});
  copy += screen_row(
      {{3, "Downwind"}, {14, r.abbrev + " Conc."}, {26, "Protective"}, {38, "│          Pertinent Data"}});
  copy += screen_row(
      {{3, "Distance"}, {14, "  in ppm  "}, {26, "  Action  "}, {38, "│     And Medical Information"}});
  copy += screen_row(
      {{3, repeat("─", 8)}, {14, repeat("─", 10)}, {26, repeat("─", 10)}, {38, "└" + repeat("─", 39) + "┐"}});
  for (int line = 0; line < 9; ++line) {
    if (line % 2 == 0) {
      copy += screen_row(
          {{2, distances[line / 2]}, {14, r.ppm[line / 2]}, {26, "  Shelter "}, {38, r.panel[line]}});
    } else {
      copy += screen_row({{38, r.panel[line]}});
    }
  }
  copy += screen_row({{1, "└" + repeat("─", 77) + "┘"}});
  // The wind blows towards the opposite bearing: from 22.5 degrees means to 202.5, which lies in
  // the SSW sector named two rows below.
  copy += screen_row(
      {{8, "Wind Direction (From): "}, {31, " 22.5"}, {40, "Release Duration (hrs): "}, {64, r.duration}});
  copy += screen_row(
      {{8, "Wind Direction (To):   "}, {31, " 202.5"}, {40, "Release Rate (gm/sec): "}, {64, r.rate}});
  copy += screen_row({{8, "Affected Sector:        "},
                      {32, "SSW"},
                      {40, "Stability Class:  "},
                      {58, "            D/NEUTRAL"}});
  // The degree sign stands apart at column 55, between the 15 characters that start at column 40
  // and the rest of the label at column 56.
  copy += screen_row({{8, "Wind Speed (mph):      "},
                      {31, r.speed},
                      {40, "Ambient Temp. ("},
                      {55, "°"},
                      {56, "F):     "},
                      {64, " 62"}});
  // The prompt to continue is wiped before the copy is made, so the last four rows are empty and
  // the copy comes to 25 rows.
  for (int row = 22; row <= 25; ++row) copy += screen_row();
  return copy;
}

// Covers the six pairs of release level and title variant. The underline has the length and the
// column of the screen title, not of the shorter printed one: 61 dashes from column 9 for an
// elevated release with field data. The default-value cases start with two blanks because their
// screen title does as well.
TEST(Report, EmergencyDirectorReportByteForByte) {
  struct Case {
    ReleaseLevel height;
    TitleVariant variant;
    int title_tab;
    std::string_view title;
    int screen_title_column;
    std::string underline;
  };
  const Case cases[] = {
      {ReleaseLevel::elevated, TitleVariant::field_data, 5, "FOR ELEVATED RELEASE USING FIELD DATA", 9,
       std::string(61, '-')},
      {ReleaseLevel::elevated, TitleVariant::default_values, 1, "FOR ELEVATED RELEASE USING DEFAULT VALUE", 6,
       "  " + std::string(65, '-')},
      {ReleaseLevel::elevated, TitleVariant::plain, 23, "FOR AN ELEVATED RELEASE", 21, std::string(44, '-')},
      {ReleaseLevel::ground, TitleVariant::field_data, 6, "FOR GROUND RELEASE USING FIELD DATA", 10,
       std::string(59, '-')},
      {ReleaseLevel::ground, TitleVariant::default_values, 4, "FOR GROUND RELEASE USING DESIGN BASIS", 6,
       "  " + std::string(63, '-')},
      {ReleaseLevel::ground, TitleVariant::plain, 25, "FOR A GROUND RELEASE", 20, std::string(42, '-')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Harness h;
    testing::projected_result(h.record, c.height, c.variant);
    h.record.printer_flag = "";
    // This key answers the wait on the result screen and lets the report print. The script then
    // runs out at the question that follows, which ends the run.
    h.keys.press(' ');
    h.run<ProjectionProgram>();
    const Release& release = c.height == ReleaseLevel::elevated ? ahf_transfer_break : nh3_tank_rupture;
    const std::string expected = expected_header(c.title_tab, c.title) +
                                 expected_screen_copy(release, c.screen_title_column, c.underline) +
                                 expected_footer();
    const std::string printed = h.printed();
    // Does not stop the test, so the loop below can still name the line that differs. It is also
    // the check that catches extra output after the expected end.
    EXPECT_EQ(printed, expected);
    // Line by line, to show where a difference lies.
    for (std::size_t begin = 0, line = 1; begin < std::min(printed.size(), expected.size()); ++line) {
      // Lines are cut where the expected text ends them. Both strings can share one offset because
      // the lines before it were found equal.
      const std::size_t end = expected.find(crlf, begin);
      if (end == std::string::npos) break;
      ASSERT_EQ(printed.substr(begin, end - begin), expected.substr(begin, end - begin)) << "line " << line;
      // Steps over the two bytes of the line end.
      begin = end + 2;
    }
  }
}

TEST(Report, ByteStreamOfTheTimeLine) {
  const std::vector<PrintLine> header =
      report_header(ReleaseLevel::elevated, TitleVariant::plain, "06-15-1994", "14:15:00");
  // The time line has index 4, after two empty lines, the date and one more empty line. A shorter
  // header must stop the test before that index is read.
  ASSERT_GE(header.size(), 5u);
  const std::string time_line =
      spaces(59) + std::string({27, 114, 0}) + "Time: " + std::string({27, 114, 1}) + "14:15";
  EXPECT_EQ(header[4].bytes(), time_line);
}

// A release that has no title in the tables is a fault of the program, never a title read past the table.
TEST(Report, AReleaseWithoutATitleIsRefused) {
  // A value that matches no row of the title table. The report and the screen look up their titles
  // separately, so both are tried.
  const auto no_level = static_cast<ReleaseLevel>(2);
  EXPECT_THROW(report_header(no_level, TitleVariant::plain, "06-15-1994", "14:15:00"), std::invalid_argument);
  EXPECT_THROW(result_title(no_level, TitleVariant::plain), std::invalid_argument);
  EXPECT_THROW(result_title(ReleaseLevel::ground, static_cast<TitleVariant>(3)), std::invalid_argument);
}

}  // namespace
}  // namespace zq::projection
