#include "projection/projection_printout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "dialogue/date_time_header.h"
#include "projection/projection_program.h"

namespace zq::projection {

namespace {

struct ReportTitle {
  ReleaseLevel height;
  TitleVariant variant;
  // Counted from 1, so tab 5 leaves four spaces. At double width the longest title, 40 characters
  // at tab 1, fills all 80 columns.
  int tab;
  std::string_view text;
};

constexpr ReportTitle report_titles[] = {
    {.height = ReleaseLevel::elevated,
     .variant = TitleVariant::field_data,
     .tab = 5,
     .text = "FOR ELEVATED RELEASE USING FIELD DATA"},
    {.height = ReleaseLevel::elevated,
     .variant = TitleVariant::default_values,
     .tab = 1,
     .text = "FOR ELEVATED RELEASE USING DEFAULT VALUE"},
    {.height = ReleaseLevel::elevated,
     .variant = TitleVariant::plain,
     .tab = 23,
     .text = "FOR AN ELEVATED RELEASE"},
    {.height = ReleaseLevel::ground,
     .variant = TitleVariant::field_data,
     .tab = 6,
     .text = "FOR GROUND RELEASE USING FIELD DATA"},
    {.height = ReleaseLevel::ground,
     .variant = TitleVariant::default_values,
     .tab = 4,
     .text = "FOR GROUND RELEASE USING DESIGN BASIS"},
    {.height = ReleaseLevel::ground,
     .variant = TitleVariant::plain,
     .tab = 25,
     .text = "FOR A GROUND RELEASE"},
};

PrintLine report_rule() {
  return PrintLine().tab(3).wide().colour(paper_palette.text).text(std::string(39, '-'));
}

}  // namespace

std::vector<PrintLine> report_header(ReleaseLevel height, TitleVariant variant, std::string_view date_text,
                                     std::string_view time_text) {
  const auto* title = std::ranges::find_if(
      report_titles, [&](const ReportTitle& t) { return t.height == height && t.variant == variant; });
  if (title == std::end(report_titles)) throw std::invalid_argument("no report title for this release");
  std::vector<PrintLine> lines;
  add_empty_lines(lines, 2);
  for (const PrintLine& stamp : printed_date_and_time(date_text, time_text)) lines.push_back(stamp);
  add_empty_lines(lines, 4);
  lines.push_back(PrintLine().tab(17).wide().colour(paper_palette.heading).text("     EMERGENCY DIRECTOR"));
  add_empty_lines(lines, 2);
  lines.push_back(PrintLine().tab(16).wide().text("DOSE CALCULATION INFORMATION"));
  add_empty_lines(lines, 1);
  lines.push_back(PrintLine().tab(title->tab).wide().text(title->text));
  lines.push_back(report_rule());
  return lines;
}

std::vector<PrintLine> report_footer() {
  std::vector<PrintLine> lines;
  add_empty_lines(lines, 3);
  lines.push_back(report_rule());
  lines.push_back(PrintLine().form_feed());
  return lines;
}

std::vector<Blank> report_screen_blanks(ReleaseLevel height) {
  // Each entry is row, column and width. From column 2 the title blank reaches column 72 for an
  // elevated release and column 70 for a ground one, whose wording is two characters shorter.
  return {{1, 1, 27}, {1, 65, 13}, {3, 2, height == ReleaseLevel::elevated ? 71 : 69}};
}

void ProjectionProgram::print_report(ReleaseLevel height) {
  for (const PrintLine& line :
       report_header(height, title_variant(record), context.clock.date_text(), context.clock.time_text()))
    print_line(line);
  write_blanks(console, report_screen_blanks(height));
  print_screen();
  for (const PrintLine& line : report_footer()) print_line(line);
}

}  // namespace zq::projection
