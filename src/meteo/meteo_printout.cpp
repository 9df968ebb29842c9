#include "meteo/meteo_printout.h"

#include <string_view>

#include "dialogue/date_time_header.h"
#include "text/format.h"

namespace zq::meteo {

namespace {

// A line of the two measurements behind the stability classes: the values when in use, else
// "N/A" one column further on.
PrintLine measurement_line(std::string_view ground_label, float ground, std::string_view elevated_label,
                           float elevated, bool in_use) {
  PrintLine line;
  line.tab(3).colour(paper_palette.text).text(ground_label);
  if (in_use) {
    line.tab(31).colour(paper_palette.ground_release).text(number_item(ground));
  } else {
    line.tab(32).colour(paper_palette.ground_release).text("N/A");
  }
  line.tab(40).colour(paper_palette.text).text(elevated_label);
  if (in_use) {
    line.tab(69).colour(paper_palette.elevated_release).text(number_item(elevated));
  } else {
    line.tab(70).colour(paper_palette.elevated_release).text("N/A");
  }
  return line;
}

}  // namespace

std::vector<PrintLine> meteorological_report(const SharedRecord& r, const RunClock& clock,
                                             MeasuredInUse in_use) {
  std::vector<PrintLine> lines;
  auto line = [&]() -> PrintLine& { return lines.emplace_back(); };

  add_empty_lines(lines, 1);
  for (const PrintLine& stamp : printed_date_and_time(clock.date_text(), clock.time_text()))
    lines.push_back(stamp);
  add_empty_lines(lines, 4);
  line().tab(15).wide().colour(paper_palette.heading).text("     EMERGENCY DIRECTOR");
  add_empty_lines(lines, 2);
  line().tab(15).wide().text("METEOROLOGICAL INFORMATION");
  line().tab(15).wide().colour(paper_palette.text).text("--------------------------");
  add_empty_lines(lines, 3);
  line()
      .tab(8)
      .colour(paper_palette.ground_release)
      .text("GROUND RELEASE DATA")
      .tab(45)
      .colour(paper_palette.elevated_release)
      .text("ELEVATED RELEASE DATA");
  line().tab(8).colour(paper_palette.text).text("-------------------").tab(45).text("---------------------");
  add_empty_lines(lines, 2);
  line()
      .tab(3)
      .text("Wind direction (")
      .degree()
      .text(") is: ")
      .tab(33)
      .colour(paper_palette.ground_release)
      .text(number_item(r.wind_from_3m))
      .tab(42)
      .colour(paper_palette.text)
      .text("Wind direction (")
      .degree()
      .text(") is: ")
      .tab(74)
      .colour(paper_palette.elevated_release)
      .text(number_item(r.wind_from_20m));
  add_empty_lines(lines, 2);
  line()
      .tab(3)
      .colour(paper_palette.text)
      .text("The affected sector is: ")
      .tab(32)
      .colour(paper_palette.ground_release)
      .text(r.sector_ground)
      .tab(40)
      .colour(paper_palette.text)
      .text("The affected sector is:")
      .tab(70)
      .colour(paper_palette.elevated_release)
      .text(r.sector_elevated);
  add_empty_lines(lines, 2);
  line()
      .tab(3)
      .colour(paper_palette.text)
      .text("Wind speed in mph is: ")
      .tab(31)
      .colour(paper_palette.ground_release)
      .text(number_item(r.wind_speed_3m))
      .tab(40)
      .colour(paper_palette.text)
      .text("Wind speed in mph is:")
      .tab(69)
      .colour(paper_palette.elevated_release)
      .text(number_item(r.wind_speed_20m));
  add_empty_lines(lines, 2);
  lines.push_back(measurement_line("Delta T at 10M-3M is:   ", r.delta_t_10m,
                                   "Delta T at 20M-3M is:   ", r.delta_t_20m, in_use.delta_t));
  add_empty_lines(lines, 2);
  const std::string_view sigma_theta_20m_label =
      in_use.sigma_theta ? "Standard Deviation at 20M: " : "Standard Deviation at 20M:  ";
  lines.push_back(measurement_line("Standard Deviation at 3M:  ", r.sigma_theta_3m, sigma_theta_20m_label,
                                   r.sigma_theta_20m, in_use.sigma_theta));
  add_empty_lines(lines, 2);
  line()
      .tab(3)
      .colour(paper_palette.text)
      .text("Wind conditions are: ")
      .tab(39)
      .text("Wind conditions are:  ");
  add_empty_lines(lines, 1);
  line()
      .tab(16)
      .colour(paper_palette.ground_release)
      .text(r.stability_ground)
      .tab(54)
      .colour(paper_palette.elevated_release)
      .text(r.stability_elevated);
  add_empty_lines(lines, 2);
  line()
      .tab(3)
      .colour(paper_palette.text)
      .text("The Average Ambient Air Temperature is: ")
      .tab(45)
      .colour(paper_palette.temperature)
      .text(number_item(r.ambient_temp_f))
      .text(" ")
      .colour(paper_palette.text)
      .degree()
      .text("F");
  add_empty_lines(lines, 2);
  line().colour(paper_palette.text).text(std::string(77, '-'));
  line().form_feed();
  return lines;
}

}  // namespace zq::meteo
