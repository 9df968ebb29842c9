#include "track/track_printout.h"

#include <string>

#include "dialogue/date_time_header.h"

namespace zq::track {

namespace {
// Double width makes the 39 dashes take 78 columns, so after tab(3) they fill columns 3 to 80.
const std::string rule(39, '-');
}  // namespace

std::vector<PrintLine> heading_lines(ReleaseLevel kind, std::string_view date) {
  std::vector<PrintLine> lines;
  lines.push_back(printed_date(date));
  if (kind == ReleaseLevel::ground)
    lines.push_back(PrintLine().tab(20).wide().colour(paper_palette.heading).text("GROUND RELEASE"));
  else
    lines.push_back(PrintLine().tab(19).wide().colour(paper_palette.heading).text("ELEVATED RELEASE"));
  lines.emplace_back();
  lines.emplace_back();
  lines.push_back(PrintLine().tab(20).wide().text("PLUME LOCATION"));
  lines.push_back(PrintLine().tab(3).wide().colour(paper_palette.text).text(rule));
  return lines;
}

std::vector<PrintLine> closing_lines() {
  return {PrintLine().tab(3).wide().text(rule), PrintLine().form_feed()};
}

}  // namespace zq::track
