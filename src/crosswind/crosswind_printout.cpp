#include "crosswind/crosswind_printout.h"

#include <string>

#include "crosswind/crosswind_screens.h"
#include "dialogue/date_time_header.h"
#include "text/format.h"

namespace zq::crosswind {

namespace {

// Whole miles are labelled; every other quarter-mile row carries the quarter mark.
std::string_view offset_label(int quarter_miles) {
  // Offset 0 is left to the caller, which writes the centreline's own label; 12 quarter miles are
  // 3.0 miles.
  switch (quarter_miles) {
    case 12:
      return " 3.0│ ";
    case 8:
      return " 2.0│ ";
    case 4:
      return " 1.0│ ";
    default:
      return "   ¼│ ";
  }
}

// Appends the values of one grid row and hands the same line back, so that the call can sit inside
// push_back.
PrintLine& add_values(PrintLine& line, const GridRow& values) {
  for (float v : values) line.text(format_using(grid_value_format, v));
  return line;
}

}  // namespace

std::vector<PrintLine> grid_printout(const Grid& grid, std::string_view chemical_abbrev,
                                     std::string_view date_text, std::string_view time_text) {
  std::vector<PrintLine> lines;
  add_empty_lines(lines, 1);
  for (const PrintLine& stamp : printed_date_and_time(date_text, time_text)) lines.push_back(stamp);
  add_empty_lines(lines, 2);
  lines.push_back(PrintLine().tab(16).wide().colour(paper_palette.heading).text("       OFF-CENTERLINE"));
  add_empty_lines(lines, 1);
  lines.push_back(PrintLine().tab(16).wide().text("   ").text(chemical_abbrev).text("  CHEMICAL EXPOSURE"));
  lines.push_back(PrintLine().tab(16).wide().colour(paper_palette.text).text("---------------------------"));
  add_empty_lines(lines, 2);
  lines.push_back(
      PrintLine().text("    0      .5          1           2           5          10      (miles)"));
  lines.push_back(PrintLine().text(grid_edge("    ")));
  for (int q = offset_count - 1; q >= 1; --q)
    lines.push_back(add_values(PrintLine().text(offset_label(q)), grid[q]));
  lines.push_back(add_values(PrintLine().text(" CL ┤ ").colour(paper_palette.centreline), grid[0]));
  for (int q = 1; q < offset_count; ++q) {
    PrintLine line;
    if (q == 1) line.colour(paper_palette.text);
    lines.push_back(add_values(line.text(offset_label(q)), grid[q]));
  }
  lines.push_back(PrintLine().text(grid_edge("    ")));
  add_empty_lines(lines, 1);
  lines.push_back(PrintLine().text("      `CL' indicates plume centerline."));
  lines.push_back(PrintLine().text("      `¼' indicates quarter mile intervals."));
  lines.push_back(PrintLine().text("       All readings are in ppm."));
  lines.push_back(PrintLine().form_feed());
  return lines;
}

}  // namespace zq::crosswind
