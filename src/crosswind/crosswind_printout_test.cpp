/*
 * Compares the printed grid byte for byte with a stream assembled from the layout. Two tests feed
 * a made-up grid straight to grid_printout and join its lines with CR LF; the last runs the whole
 * program and reads what reached the printer. The expected side spells out printer codes and code
 * page 437 bytes, so the conversion of the line-drawing characters is checked as well.
 */
#include "crosswind/crosswind_printout.h"

#include <gtest/gtest.h>

#include <string>

#include "crosswind/crosswind_program.h"
#include "testing/harness.h"

namespace zq::crosswind {
namespace {

const std::string crlf = "\r\n";
const std::string so = "\x0e";
// The colour number goes out as a raw byte, so ribbon(1) ends in byte 1 and not in the digit '1'.
std::string ribbon(char n) { return std::string("\x1br") + n; }
std::string spaces(int n) { return std::string(n, ' '); }

// Row q of the test grid holds q + 1 ppm at every distance: " 1.00E+00  " to " 1.30E+01  ".
Grid counting_grid() {
  Grid grid{};
  // A different value in each row makes a swapped or repeated row show up.
  for (int q = 0; q < offset_count; ++q) grid[q].fill(static_cast<float>(q + 1));
  return grid;
}

std::string counted_values(int q) {
  const int n = q + 1;
  // From 10 on the exponent changes: row 12 gives n = 13, written as " 1." + "3" + "0E+01  ". Both
  // forms are 11 characters wide.
  const std::string value =
      n < 10 ? " " + std::to_string(n) + ".00E+00  " : " 1." + std::to_string(n - 10) + "0E+01  ";
  std::string five;
  for (int i = 0; i < 5; ++i) five += value;
  return five;
}

// The expected printout, written out from its layout.
std::string expected_stream(std::string_view abbrev, std::string (*values)(int q) = counted_values) {
  const std::string edge = "    \xc3" + std::string(67, '\xc4') + "\xb4" + crlf;
  std::string s = crlf;
  s += spaces(59) + "Date: " + ribbon(1) + "06-15-1994" + crlf + crlf;
  // The black code opens the line because the date left the ribbon magenta; the time is cut to
  // hours and minutes.
  s += spaces(59) + ribbon(0) + "Time: " + ribbon(1) + "14:15" + crlf + crlf + crlf;
  s += spaces(15) + so + ribbon(2) + "       OFF-CENTERLINE" + crlf + crlf;
  s += spaces(15) + so + "   " + std::string(abbrev) + "  CHEMICAL EXPOSURE" + crlf;
  s += spaces(15) + so + ribbon(0) + std::string(27, '-') + crlf + crlf + crlf;
  s += "    0      .5          1           2           5          10      (miles)" + crlf;
  s += edge;
  auto label = [](int q) -> std::string {
    if (q == 12) return " 3.0\xb3 ";
    if (q == 8) return " 2.0\xb3 ";
    if (q == 4) return " 1.0\xb3 ";
    return "   \xac\xb3 ";
  };
  for (int q = 12; q >= 1; --q) s += label(q) + values(q) + crlf;
  s += " CL \xb4 " + ribbon(1) + values(0) + crlf;
  s += ribbon(0) + label(1) + values(1) + crlf;
  for (int q = 2; q <= 12; ++q) s += label(q) + values(q) + crlf;
  s += edge + crlf;
  s += "      `CL' indicates plume centerline." + crlf;
  s += "      `\xac' indicates quarter mile intervals." + crlf;
  s += "       All readings are in ppm." + crlf;
  // The form feed is a line of its own and so also gets a CR LF.
  s += "\f" + crlf;
  return s;
}

std::string bytes_of(const std::vector<PrintLine>& lines) {
  std::string s;
  for (const PrintLine& line : lines) s += line.bytes() + crlf;
  return s;
}

TEST(CrosswindPrintout, EveryByteFollowsTheLayout) {
  const auto lines = grid_printout(counting_grid(), "NH3", "06-15-1994", "14:15:00");
  // The 25 grid rows and 20 other lines, with the blank ones and the form feed included.
  EXPECT_EQ(lines.size(), 45u);
  EXPECT_EQ(bytes_of(lines), expected_stream("NH3"));
}

TEST(CrosswindPrintout, ALongAbbreviationPushesTheHeadingOn) {
  EXPECT_EQ(bytes_of(grid_printout(counting_grid(), "ABCDEFGHIJ", "06-15-1994", "14:15:00")),
            expected_stream("ABCDEFGHIJ"));
}

std::string zero_values(int) {
  std::string five;
  for (int i = 0; i < 5; ++i) five += " 0.00E+00  ";
  return five;
}

TEST(CrosswindPrintout, TheProgramPrintsTheGridAfterTheKey) {
  for (bool colour : {false, true}) {
    testing::Harness h;
    h.record.chemical_abbrev = "AHF";
    h.record.disk_arrangement = "3";
    // With "Y" the introduction is skipped, so the single key press below answers the grid's wait.
    h.record.help_return_flag = "Y";
    if (colour) h.record.monitor_flag = "GOOD";
    h.keys.press(' ');
    h.run<CrosswindProgram>();
    EXPECT_EQ(h.printed(), expected_stream("AHF", zero_values)) << colour;
  }
}

}  // namespace
}  // namespace zq::crosswind
