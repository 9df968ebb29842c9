#include "dialogue/device_error.h"

#include <algorithm>

#include "dialogue/placed_text.h"
#include "screen/console.h"

namespace zq {

namespace {

using Line = PlacedText;

constexpr Line restart_line{22, 23, "R E S T A R T  P R O G R A M"};
constexpr Line file_not_found_line{16, 24, "F I L E  N O T  F O U N D"};
constexpr Line check_printer_lines[] = {
    {20, 24, "C H E C K  P R I N T E R"},
    {22, 15, "T H E N  P R E S S  A N Y  K E Y  T O  C O N T I N U E."},
};
constexpr Line out_of_paper_lines[] = {
    {18, 2, "T U R N  O N  P R I N T E R  O R  R E S T A R T  P R O G R A M  &  S E L E C T"},
    {20, 22, "N O  P R I N T E R  O P T I O N"},
    {22, 10, "ONCE YOU TURN THE PRINTER ON, PRESS ANY KEY TO CONTINUE."},
};
constexpr Line disk_not_ready_lines[] = {
    {18, 24, "D I S K  N O T  R E A D Y"},
    {20, 2, "C H E C K  D I S C,  T H E N  P R E S S  A N Y  K E Y  T O  C O N T I N U E."},
};
constexpr Line unrecoverable_lines[] = {
    {18, 22, "U N R E C O V E R A B L E  E R R O R"},
    {22, 19, "O B T A I N  N E W  P R O G R A M  D I S K."},
};

// The help program writes its own texts over the page on display.
constexpr Line guide_restart_line{18, 23, "R E S T A R T   P R O G R A M"};
constexpr Line guide_check_printer_line{18, 23, "C H E C K   P R I N T E R"};
constexpr Line guide_file_not_found_lines[] = {
    {16, 23, "F I L E   N O T   F O U N D"},
    {18, 24, "C H E C K   D I S K"},
};
constexpr Line guide_check_disk_line{18, 23, "C H E C K   D I S K"};
constexpr Line guide_unrecoverable_lines[] = {
    {18, 22, "U N R E C O V E R A B L E   E R R O R"},
    {20, 19, "O B T A I N   N E W   P R O G R A M   D I S K"},
};

void write_line(Console& console, const Line& line) { write_texts(console, {&line, 1}); }
void write_lines(Console& console, std::span<const Line> lines) { write_texts(console, lines); }

bool among(std::span<const ErrorNumber> numbers, ErrorNumber number) {
  return std::ranges::find(numbers, number) != numbers.end();
}

}  // namespace

ErrorHandler::ErrorHandler(Console& console, const ErrorPolicy& policy)
    : console_(console), policy_(policy) {}

void ErrorHandler::show_standard_screen(ErrorNumber number) {
  using enum ErrorNumber;
  const bool restart = among(policy_.restart_errors, number);
  console_.clear_screen();
  if (restart) write_line(console_, restart_line);
  if (number == file_not_found) write_line(console_, file_not_found_line);
  if (number == device_timeout) write_lines(console_, check_printer_lines);
  if (number == out_of_paper) write_lines(console_, out_of_paper_lines);
  if (number == disk_not_ready) write_lines(console_, disk_not_ready_lines);
  const bool distinguished = restart || number == file_not_found || number == device_timeout ||
                             number == out_of_paper || number == disk_not_ready;
  if (!distinguished || (number == file_not_found && policy_.file_not_found_unrecoverable))
    write_lines(console_, unrecoverable_lines);
}

void ErrorHandler::show_texts_over_the_page(ErrorNumber number) {
  using enum ErrorNumber;
  switch (number) {
    case duplicate_definition:
      write_line(console_, guide_restart_line);
      break;
    case device_timeout:
      write_line(console_, guide_check_printer_line);
      break;
    case file_not_found:
      write_lines(console_, guide_file_not_found_lines);
      break;
    case disk_not_ready:
      write_line(console_, guide_check_disk_line);
      break;
    default:
      write_lines(console_, guide_unrecoverable_lines);
      break;
  }
}

// The work that goes on after the key goes on from the screen the error covered: a retried print
// of the screen copies that screen, and what the program draws next is drawn on it.
void ErrorHandler::on_error(ErrorNumber number) {
  const Screen covered = console_.screen();
  if (policy_.texts_over_the_page)
    show_texts_over_the_page(number);
  else
    show_standard_screen(number);
  console_.read_key();
  if (among(policy_.ending_errors, number)) {
    console_.clear_screen();
    throw ProgramEnded{};
  }
  console_.screen() = covered;
  console_.present_changes();
}

}  // namespace zq
