#pragma once
// The date and time line at the top of a result or summary screen, and the
// date and time lines at the top of a printed report.

#include <string>
#include <string_view>
#include <vector>

#include "dialogue/placed_text.h"
#include "dialogue/printer.h"
#include "dialogue/style.h"
#include "record/clock.h"

namespace zq {

class Console;

// Where a screen writes its date and time; a label may be empty (the value stands alone).
struct DateTimeHeader {
  int row;
  int date_label_column;
  std::string_view date_label;
  int date_column;
  int time_label_column;
  std::string_view time_label;
  int time_column;
  // In the colour style each label is written in label_colour and each value in value_colour;
  // label_colour is in force afterwards.
  int label_colour = keep_colour;
  int value_colour = keep_colour;
};

// The time as headers show it: hours and minutes.
std::string hours_and_minutes(const RunClock& clock);

void write_date_and_time(Console& console, Style style, const RunClock& clock, const DateTimeHeader& header);

// A report's date line, at print column 60 with the date in magenta.
PrintLine printed_date(std::string_view date_text);
// A report's date line, an empty line and its time line (hours and minutes), at print column 60
// with the values in magenta.
std::vector<PrintLine> printed_date_and_time(std::string_view date_text, std::string_view time_text);

}  // namespace zq
