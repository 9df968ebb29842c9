/*
 * Builds the meteorological report as a list of PrintLine values from the shared record, the run
 * clock and the choice of measurements in use; nothing is sent to the printer here. The page sets
 * the ground release, measured at 3 m, on the left and the elevated one, at 20 m, on the right.
 * Tabs give absolute print columns, and a ribbon colour stays in force until another is chosen,
 * also across lines, so moving or removing a line can change the colour of the next.
 */
#include "meteo/meteo_printout.h"

#include <string_view>

#include "dialogue/date_time_header.h"
#include "text/format.h"

namespace zq::meteo {

namespace {

// Ribbon colours: magenta for the ground-level release, orange for the elevated one.
using ribbon::black;
using ribbon::cyan;
using ribbon::magenta;
using ribbon::orange;

// A line of the two measurements behind the stability classes: the values when in use, else
// "N/A" one column further on.
PrintLine measurement_line(std::string_view ground_label, float ground, std::string_view elevated_label,
                           float elevated, bool in_use) {
  PrintLine line;
  line.tab(3).colour(black).text(ground_label);
  if (in_use) {
    // number_item puts a blank or a minus sign before the digits, as in " 2.5 " or "-.1 ". "N/A"
    // has no such place, so it starts one column later and lines up with the first digit.
    line.tab(31).colour(magenta).text(number_item(ground));
  } else {
    line.tab(32).colour(magenta).text("N/A");
  }
  line.tab(40).colour(black).text(elevated_label);
  if (in_use) {
    line.tab(69).colour(orange).text(number_item(elevated));
  } else {
    line.tab(70).colour(orange).text("N/A");
  }
  return line;
}

}  // namespace

std::vector<PrintLine> meteorological_report(const SharedRecord& r, const RunClock& clock,
                                             MeasuredInUse in_use) {
  std::vector<PrintLine> lines;
  // The reference points into the vector and is good only until the next line is added, so each
  // one is used up within its own statement.
  auto line = [&]() -> PrintLine& { return lines.emplace_back(); };

  add_empty_lines(lines, 1);
  for (const PrintLine& stamp : printed_date_and_time(clock.date_text(), clock.time_text()))
    lines.push_back(stamp);
  add_empty_lines(lines, 4);
  line().tab(15).wide().colour(cyan).text("     EMERGENCY DIRECTOR");
  add_empty_lines(lines, 2);
  // Sets no colour and so prints in the cyan of the line above.
  line().tab(15).wide().text("METEOROLOGICAL INFORMATION");
  line().tab(15).wide().colour(black).text("--------------------------");
  add_empty_lines(lines, 3);
  line()
      .tab(8)
      .colour(magenta)
      .text("GROUND RELEASE DATA")
      .tab(45)
      .colour(orange)
      .text("ELEVATED RELEASE DATA");
  line().tab(8).colour(black).text("-------------------").tab(45).text("---------------------");
  add_empty_lines(lines, 2);
  // The first label relies on the black left by the underline above. The degree sign takes one
  // column: 2 blanks, 16 characters, the sign and 6 more make 25, and the tab to 33 adds 7 blanks.
  line()
      .tab(3)
      .text("Wind direction (")
      .degree()
      .text(") is: ")
      .tab(33)
      .colour(magenta)
      .text(number_item(r.wind_from_3m))
      .tab(42)
      .colour(black)
      .text("Wind direction (")
      .degree()
      .text(") is: ")
      .tab(74)
      .colour(orange)
      .text(number_item(r.wind_from_20m));
  add_empty_lines(lines, 2);
  line()
      .tab(3)
      .colour(black)
      .text("The affected sector is: ")
      .tab(32)
      .colour(magenta)
      .text(r.sector_ground)
      .tab(40)
      .colour(black)
      .text("The affected sector is:")
      .tab(70)
      .colour(orange)
      .text(r.sector_elevated);
  add_empty_lines(lines, 2);
  line()
      .tab(3)
      .colour(black)
      .text("Wind speed in mph is: ")
      .tab(31)
      .colour(magenta)
      .text(number_item(r.wind_speed_3m))
      .tab(40)
      .colour(black)
      .text("Wind speed in mph is:")
      .tab(69)
      .colour(orange)
      .text(number_item(r.wind_speed_20m));
  add_empty_lines(lines, 2);
  lines.push_back(measurement_line("Delta T at 10M-3M is:   ", r.delta_t_10m,
                                   "Delta T at 20M-3M is:   ", r.delta_t_20m, in_use.delta_t));
  add_empty_lines(lines, 2);
  // The label ends in column 66 before a value at 69, or in column 67 before "N/A" at 70, so two
  // blanks follow it in both cases.
  const std::string_view sigma_theta_20m_label =
      in_use.sigma_theta ? "Standard Deviation at 20M: " : "Standard Deviation at 20M:  ";
  lines.push_back(measurement_line("Standard Deviation at 3M:  ", r.sigma_theta_3m, sigma_theta_20m_label,
                                   r.sigma_theta_20m, in_use.sigma_theta));
  add_empty_lines(lines, 2);
  line().tab(3).colour(black).text("Wind conditions are: ").tab(39).text("Wind conditions are:  ");
  add_empty_lines(lines, 1);
  // The class texts bring their own leading blanks, as in "            D/NEUTRAL", which
  // right-aligns them under their headings.
  line().tab(16).colour(magenta).text(r.stability_ground).tab(54).colour(orange).text(r.stability_elevated);
  add_empty_lines(lines, 2);
  line()
      .tab(3)
      .colour(black)
      .text("The Average Ambient Air Temperature is: ")
      .tab(45)
      .colour(magenta)
      .text(number_item(r.ambient_temp_f))
      .text(" ")
      .colour(black)
      .degree()
      .text("F");
  add_empty_lines(lines, 2);
  line().colour(black).text(std::string(77, '-'));
  // The form feed has a line to itself and comes last, so the page is ejected after the closing
  // rule.
  line().form_feed();
  return lines;
}

}  // namespace zq::meteo
