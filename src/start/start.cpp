/*
 * Runs the start-up dialogue on the console as one fixed sequence of screens, from the welcome to
 * the title, and then hands over to the next program. Monitor and printer answers go into the
 * shared record, a typed date and time to the clock. Screens are drawn over one another at fixed
 * rows and columns, so a step blanks the lines that it or its predecessor left behind. The monitor
 * answer has to be stored before the title screen, which takes its style from the record.
 */
#include "start/start.h"

#include "frame/flags.h"
#include "frame/questions.h"
#include "start/date_entry.h"
#include "start/drive_file.h"
#include "start/start_screens.h"

namespace zq::start {

namespace {
// The clock refuses a date or time that is none: an error of the unrecoverable class.
constexpr int illegal_function_call = 5;
constexpr int inputs_box_animation_rounds = 732;
}  // namespace

void StartProgram::run() {
  console.show_key_labels(true);
  console.clear_screen();
  console.set_colour(pc::cyan, pc::black);
  record.disk_arrangement = read_drive_file();
  // The help key goes in before the first wait for a key, so it already works on the welcome
  // screen.
  install_help_key();
  welcome();
  confirm_date_and_time();
  show_notes();
  ask_monitor();
  ask_printer();
  show_title();
  record.pass_flag = flag::first_assessment;
  handover_target = 2;
  record.help_return_flag = flag::not_back_from_help;
  hand_over(handover_target);
}

void StartProgram::welcome() {
  console.clear_screen();
  write_texts(console, welcome_box);
  console.write_at(8, 1, "***  PRESS SPACE BAR TO CONTINUE  ***");
  console.wait_any_key();
  console.write_blank(8, 1, 37);
}

void StartProgram::confirm_date_and_time() {
  console.write_at(9, 1, "     The current date is:  " + context.clock.date_text());
  console.write_at(11, 1, "     The current time is:  " + context.clock.time_text());
  if (is_yes(ask_key(console, date_and_time_confirmation))) return;
  // The blank runs cover the old text: the date line takes 27 characters of label and 10 of date,
  // 37 of the 45 wiped.
  console.write_blank(9, 1, 45);
  console.write_blank(11, 1, 41);
  console.write_blank(13, 1, 32);
  enter_date_and_time();
}

// The clock takes the typed date and time together; when it refuses them the
// unrecoverable-error screen is shown and the date is asked again.
void StartProgram::enter_date_and_time() {
  for (;;) {
    enter_date();
    if (enter_time()) return;
    errors.on_error(illegal_function_call);
    console.clear_screen();
    write_texts(console, welcome_box);
  }
}

void StartProgram::enter_date() {
  console.write_at(9, 1, "     What is the current date?");
  for (;;) {
    console.write_at(11, 1, "     Please enter mo/da/yr. ");
    console.move_to(12, 1);
    typed_date_ = console.read_line("     Date:        ");
    if (date_text_accepted(typed_date_)) return;
    console.beep();
    console.write_at(14, 5, "INCORRECT ENTRY, TRY AGAIN");
    console.pause(8250);
    console.write_blank(12, 1, 25);
    console.pause(8250);
    console.write_blank(14, 5, 27);
    console.write_at(11, 1, "     Please enter 01/01/01. ");
    console.pause(8951);
    console.write_blank(12, 1, 36);
  }
}

bool StartProgram::enter_time() {
  console.move_to(13, 1);
  console.write(" What is the current facility time?  (military hours)");
  console.write(" (Example:  2:15 if AM, 14:15 if PM.)");
  // Each write ends its line: the question is on row 13, the example on 14, this leaves 15 empty
  // and the prompt lands on 16.
  console.write("");
  typed_time_ = console.read_line(" Time: ");
  return context.clock.set(typed_date_, typed_time_);
}

void StartProgram::show_notes() {
  // These rows may hold either the clock lines or the typed entry, so the lengths fit the longer
  // text: row 13 needs 53 for the time question and row 14 needs 37 for its example.
  for (auto [row, length] : {std::pair{9, 38}, {11, 36}, {12, 38}, {13, 53}, {14, 37}, {16, 30}})
    console.write_blank(row, 1, length);
  console.write_at(8, 1, "       " + context.clock.date_text() + "     " + context.clock.time_text());
  write_texts(console, notes_box);
  console.write_at(15, 41, "***  PRESS SPACE BAR TO CONTINUE.  ***");
  console.wait_any_key();
  console.write_blank(15, 41, 38);
}

void StartProgram::ask_monitor() {
  write_texts(console, monitor_question);
  if (ask_key(console, monitor_choice) == '1') {
    console.write_at(16, 5, "    CHOICE - Monochrome");
    // An empty flag stands for monochrome; it has to be cleared because the record may still hold
    // an earlier colour answer.
    record.monitor_flag.clear();
    return;
  }
  console.write_at(16, 5, "    CHOICE - Color");
  record.monitor_flag = flag::colour_monitor;
}

void StartProgram::ask_printer() {
  write_texts(console, printer_question);
  if (is_yes(ask_key(console, printer_choice))) {
    console.move_to(20, 8);
    console.write("    CHOICE - Yes    ");
    console.write("");
    console.write("      Make sure the printer is on!");
    console.write(" └───────────────────────────────────┘");
    record.printer_flag.clear();
    console.pause(13000);
    show_inputs_box();
    console.pause(17000);
    console.clear_screen();
    return;
  }
  console.move_to(20, 8);
  console.write("    CHOICE - No     ");
  console.write("");
  record.printer_flag = flag::no_printer;
  // Row 22 stays empty here, where the other branch has its reminder, so the box's bottom edge
  // falls on row 23 both times.
  console.write("");
  console.write(" └───────────────────────────────────┘");
  show_inputs_box();
}

void StartProgram::show_inputs_box() {
  write_texts(console, inputs_box);
  // 732 rounds of three marks make 2196 steps, and the key is awaited only after the last.
  for (int round = 0; round < inputs_box_animation_rounds; ++round) {
    for (std::string_view mark : {"-", "+", "*"}) {
      console.write_at(17, 48, mark);
      console.write_at(17, 71, mark);
      console.animation_delay(1);
    }
  }
  console.write_at(17, 48, " ");
  console.write_at(17, 71, " ");
  console.write_at(22, 42, "*** PRESS SPACE BAR TO CONTINUE. ***");
  console.wait_any_key();
}

void StartProgram::show_title() {
  const Style style = style_of(record);
  if (style == Style::colour) console.set_colour(pc::brown, pc::blue, pc::green);
  console.clear_screen();
  // 77 stars from column 3 end in column 79, level with the right side's two stars at 78 and 79.
  const std::string stars(77, '*');
  for (int row : {1, 2, 21, 22}) console.write_at(row, 3, stars);
  for (int row = 3; row <= 20; ++row) {
    console.write_at(row, 3, "**");
    console.write_at(row, 78, "**");
  }
  write_texts(console, style, title_box);
  write_texts(console, style, by_style(style, colour_product_name, plain_product_name));
  write_texts(console, style, by_style(style, colour_version_box, plain_version_box));
  blink_title_prompt(style);
}

void StartProgram::blink_title_prompt(Style style) {
  auto write_prompt = [&] {
    write_text(console, style, title_prompt);
    set_colour(console, style, pc::brown);
  };
  // Keys pressed before the title appeared would otherwise end its wait at once.
  console.discard_typed_ahead();
  for (int blink = 0; blink < 2; ++blink) {
    write_prompt();
    console.pause(11250);
    console.write_blank(23, 3, 57);
    console.pause(15123);
  }
  write_prompt();
  console.wait_any_key();
}

}  // namespace zq::start
