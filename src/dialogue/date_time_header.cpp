#include "dialogue/date_time_header.h"

#include "screen/console.h"

namespace zq {

std::string hours_and_minutes(const RunClock& clock) { return clock.time_text().substr(0, 5); }

void write_date_and_time(Console& console, Style style, const RunClock& clock, const DateTimeHeader& header) {
  const std::string date = clock.date_text();
  const std::string time = hours_and_minutes(clock);
  const PlacedText texts[] = {
      {header.row, header.date_label_column, header.date_label, header.label_colour},
      {header.row, header.date_column, date, header.value_colour},
      {header.row, header.time_label_column, header.time_label, header.label_colour},
      {header.row, header.time_column, time, header.value_colour},
  };
  for (const PlacedText& text : texts) {
    if (!text.text.empty()) write_text(console, style, text);
  }
  set_colour(console, style, header.label_colour);
}

PrintLine printed_date(std::string_view date_text) {
  return PrintLine().tab(60).text("Date: ").colour(paper_palette.clock).text(date_text);
}

std::vector<PrintLine> printed_date_and_time(std::string_view date_text, std::string_view time_text) {
  return {
      printed_date(date_text),
      PrintLine(),
      PrintLine()
          .tab(60)
          .colour(paper_palette.text)
          .text("Time: ")
          .colour(paper_palette.clock)
          .text(time_text.substr(0, 5)),
  };
}

}  // namespace zq
