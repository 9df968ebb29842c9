/*
 * Checks the printed report byte for byte by running the whole meteorological program with typed
 * keys and comparing what reached the printer. report() holds the fixed page and takes the three
 * lines that vary: temperature differences, wind deviations and stability classes. Each test
 * prepares a first assessment, queues its keys before run(), and ends with "y", which accepts the
 * summary and starts the printing. The program must then hand over to the projection.
 */
#include "meteo/meteo_printout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meteo/meteo_program.h"
#include "testing/harness.h"
#include "testing/records.h"

namespace zq::meteo {
namespace {

using testing::Ending;
using testing::Harness;

const std::string crlf = "\r\n";
// Expected again on each of the three wide lines, whereas a colour is sent once and lasts until
// the next.
const std::string wide = "\x0e";
// Superscript on, a letter o, superscript off: six bytes that take up one print position.
const std::string degree = "\x1bS0o\x1bT";
std::string spaces(int n) { return std::string(n, ' '); }
// The number goes out as a raw byte, not as a digit. For black that byte is zero, and building the
// string from a list of characters keeps it, where a C string would end there.
std::string ribbon(int n) { return std::string{'\x1b', 'r', static_cast<char>(n)}; }
const std::string black = ribbon(0), magenta = ribbon(1), cyan = ribbon(2), orange = ribbon(5);

// The page as printed: the three lines that depend on the measurements in use, the rest of the
// defaults. Print positions count printed characters only.
std::string report(const std::string& delta_t_line, const std::string& sigma_theta_line,
                   const std::string& stability_line) {
  // A tab to column n appears here as blanks up to n - 1: tab 15 is spaces(14) at the start of a
  // line. Between two texts the blanks are what remains, so the headings with 7 + 19 characters
  // need 18 more to reach column 45.
  const std::vector<std::string> lines = {
      "",
      spaces(59) + "Date: " + magenta + "06-15-1994",
      "",
      spaces(59) + black + "Time: " + magenta + "14:15",
      "",
      "",
      "",
      "",
      spaces(14) + wide + cyan + "     EMERGENCY DIRECTOR",
      "",
      "",
      spaces(14) + wide + "METEOROLOGICAL INFORMATION",
      spaces(14) + wide + black + std::string(26, '-'),
      "",
      "",
      "",
      spaces(7) + magenta + "GROUND RELEASE DATA" + spaces(18) + orange + "ELEVATED RELEASE DATA",
      spaces(7) + black + std::string(19, '-') + spaces(18) + std::string(21, '-'),
      "",
      "",
      spaces(2) + "Wind direction (" + degree + ") is: " + spaces(7) + magenta + " 22.5 " + spaces(3) +
          black + "Wind direction (" + degree + ") is: " + spaces(9) + orange + " 22.5 ",
      "",
      "",
      spaces(2) + black + "The affected sector is: " + spaces(5) + magenta + "NNE" + spaces(5) + black +
          "The affected sector is:" + spaces(7) + orange + "NNE",
      "",
      "",
      spaces(2) + black + "Wind speed in mph is: " + spaces(6) + magenta + " 2 " + spaces(6) + black +
          "Wind speed in mph is:" + spaces(8) + orange + " 4 ",
      "",
      "",
      delta_t_line,
      "",
      "",
      sigma_theta_line,
      "",
      "",
      spaces(2) + black + "Wind conditions are: " + spaces(15) + "Wind conditions are:  ",
      "",
      stability_line,
      "",
      "",
      spaces(2) + black + "The Average Ambient Air Temperature is: " + spaces(2) + magenta + " 62  " + black +
          degree + "F",
      "",
      "",
      black + std::string(77, '-'),
      "\f",
  };
  // Guards the expected page itself: a line lost or added here shows up as a wrong count before
  // the long comparison of bytes.
  EXPECT_EQ(lines.size(), 45u);
  std::string bytes;
  for (const std::string& line : lines) bytes += line + crlf;
  return bytes;
}

// This and the next constant are built at start-up from the colours above and must stay below
// them, because globals of one file are initialised in the order of their definition.
const std::string delta_t_not_in_use = spaces(2) + black + "Delta T at 10M-3M is:   " + spaces(5) + magenta +
                                       "N/A" + spaces(5) + black + "Delta T at 20M-3M is:   " + spaces(6) +
                                       orange + "N/A";
const std::string sigma_theta_not_in_use = spaces(2) + black + "Standard Deviation at 3M:  " + spaces(2) +
                                           magenta + "N/A" + spaces(5) + black +
                                           "Standard Deviation at 20M:  " + spaces(2) + orange + "N/A";

// A first assessment on a colour monitor with a printer, on the hard disk.
Harness& first_assessment(Harness& h) {
  // Fills the record, so a test that wants another value in it has to set that value after this
  // helper.
  testing::first_pass(h.record);
  h.keys.press(' ');  // past the introduction
  return h;
}

TEST(MeteorologicalReport, TheDefaultsWithNoMeasurementInUse) {
  Harness h;
  // The single "y" accepts the defaults: class D for the ground release, C for the elevated one,
  // and "N/A" for both kinds of measurement.
  first_assessment(h).keys.type("y");
  EXPECT_EQ(h.run<MeteoProgram>().next, ProgramId::projection);
  const std::string stability =
      spaces(15) + magenta + "            D/NEUTRAL" + spaces(17) + orange + "  C/SLIGHTLY UNSTABLE";
  EXPECT_EQ(h.printed(), report(delta_t_not_in_use, sigma_theta_not_in_use, stability));
}

TEST(MeteorologicalReport, TemperatureDifferencesInUse) {
  Harness h;
  // "n" rejects the summary and the digit picks the item to correct: 0 is the difference at 20 m,
  // 1 the one at 10 m. Here 0.5 gives class F for the elevated release and -0.1 class C for the
  // ground one, while the deviations remain "N/A".
  first_assessment(h).keys.type("n0").type("0.5").enter().type("n1").type("-0.1").enter().type("y");
  EXPECT_EQ(h.run<MeteoProgram>().next, ProgramId::projection);
  const std::string delta_t = spaces(2) + black + "Delta T at 10M-3M is:   " + spaces(4) + magenta + "-.1 " +
                              spaces(5) + black + "Delta T at 20M-3M is:   " + spaces(5) + orange + " .5 ";
  const std::string stability =
      spaces(15) + magenta + "   C/SLIGHTY UNSTABLE" + spaces(17) + orange + "  F/MODERATELY STABLE";
  EXPECT_EQ(h.printed(), report(delta_t, sigma_theta_not_in_use, stability));
}

TEST(MeteorologicalReport, WindDeviationsInUse) {
  Harness h;
  // Items 6 and 7 are the deviations at 20 m and 3 m: 13 gives class C, 2.5 class F. Now the
  // temperature differences are the ones not in use.
  first_assessment(h).keys.type("n6").type("13").enter().type("n7").type("2.5").enter().type("y");
  EXPECT_EQ(h.run<MeteoProgram>().next, ProgramId::projection);
  const std::string sigma_theta = spaces(2) + black + "Standard Deviation at 3M:  " + spaces(1) + magenta +
                                  " 2.5 " + spaces(4) + black + "Standard Deviation at 20M: " + spaces(2) +
                                  orange + " 13 ";
  const std::string stability =
      spaces(15) + magenta + "  F/MODERATELY STABLE" + spaces(17) + orange + "  C/SLIGHTLY UNSTABLE";
  EXPECT_EQ(h.printed(), report(delta_t_not_in_use, sigma_theta, stability));
}

TEST(MeteorologicalReport, NothingIsPrintedWithoutAPrinter) {
  Harness h;
  first_assessment(h).keys.type("y");
  // With this value the program takes the printer as absent. It must skip the report and still go
  // on to the projection.
  h.record.printer_flag = "OK";
  EXPECT_EQ(h.run<MeteoProgram>().next, ProgramId::projection);
  EXPECT_EQ(h.printed(), "");
}

}  // namespace
}  // namespace zq::meteo
