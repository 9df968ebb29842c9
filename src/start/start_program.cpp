#include "start/start_program.h"

#include "dialogue/questions.h"
#include "record/drive_file.h"
#include "record/flags.h"
#include "start/date_entry.h"
#include "start/start_screens.h"

namespace zq::start {

namespace {

// Shows the line, waits for a key and wipes the line again, so that the next step finds the place
// empty.
void wait_at(Console& console, const ContinueLine& line) {
  write_text(console, line.text);
  console.wait_any_key();
  console.write_blank(line.text.row, line.text.column, line.blank_length);
}

}  // namespace

void StartProgram::run() {
  console.show_key_labels(true);
  console.clear_screen();
  console.set_colour(palette.plain_text, palette.plain_background);
  record.disk_arrangement = read_drive_file();
  install_help_key();
  welcome();
  confirm_date_and_time();
  show_notes();
  ask_monitor();
  ask_printer();
  show_title();
  record.pass_flag = flag::first_assessment;
  record.help_return_flag = flag::not_back_from_help;
  hand_over(ProgramId::meteo);
}

void StartProgram::welcome() {
  console.clear_screen();
  write_texts(console, welcome_box);
  wait_at(console, welcome_continue);
}

void StartProgram::confirm_date_and_time() {
  console.write_at(current_date_row, 1, std::string(current_date_label) + context.clock.date_text());
  console.write_at(current_time_row, 1, std::string(current_time_label) + context.clock.time_text());
  if (is_yes(ask_key(console, date_and_time_confirmation))) return;
  write_blanks(console, confirmation_blanks);
  enter_date_and_time();
}

// The clock takes the typed date and time together; when it refuses them the
// unrecoverable-error screen is shown and the date is asked again.
void StartProgram::enter_date_and_time() {
  for (;;) {
    enter_date();
    if (enter_time()) return;
    errors.on_error(ErrorNumber::illegal_function_call);  // an error of the unrecoverable class
    // The error screen has replaced the dialogue, and enter_date() draws just its own lines, so
    // the box is drawn anew.
    console.clear_screen();
    write_texts(console, welcome_box);
  }
}

// A refused date is not the usual refusal: the typed date goes while the message still shows,
// and the example follows as a hint.
void StartProgram::enter_date() {
  write_text(console, date_question);
  for (;;) {
    // Written in every round, since after a refusal the row still holds the example hint.
    write_text(console, date_format_hint);
    console.move_to(date_entry_row, 1);
    typed_date_ = console.read_line(date_prompt);
    if (date_text_accepted(typed_date_)) return;
    console.beep();
    write_text(console, date_refused);
    console.pause(date_refused_pause);
    write_blank(console, typed_date_blank);
    console.pause(date_refused_pause);
    write_blank(console, date_refused_blank);
    write_text(console, date_example_hint);
    console.pause(date_hint_pause);
    write_blank(console, date_entry_blank);
  }
}

bool StartProgram::enter_time() {
  write_texts(console, time_question);
  console.move_to(time_entry_row, 1);
  typed_time_ = console.read_line(time_prompt);
  return context.clock.set(typed_date_, typed_time_);
}

void StartProgram::show_notes() {
  // Has to clear up after both ways of getting here: the confirmed clock lines, or the date and
  // time entry.
  write_blanks(console, notes_blanks);
  console.write_at(notes_clock_row, 1,
                   "       " + context.clock.date_text() + "     " + context.clock.time_text());
  write_texts(console, notes_box);
  wait_at(console, notes_continue);
}

void StartProgram::ask_monitor() {
  write_texts(console, monitor_question);
  // ask_key() refuses other keys itself, so what is not '2' here is '1'.
  const bool colour = ask_key(console, monitor_choice) == '2';
  write_text(console, colour ? colour_chosen : monochrome_chosen);
  if (colour)
    record.monitor_flag = flag::colour_monitor;
  else
    record.monitor_flag.clear();
}

void StartProgram::ask_printer() {
  write_texts(console, printer_question);
  if (is_yes(ask_key(console, printer_choice))) {
    write_texts(console, printer_chosen);
    record.printer_flag.clear();
    console.pause(printer_reminder_pause);
    show_inputs_box();
    console.pause(inputs_box_pause);
    console.clear_screen();
    return;
  }
  write_texts(console, no_printer_chosen);
  record.printer_flag = flag::no_printer;
  show_inputs_box();
}

void StartProgram::show_inputs_box() {
  write_texts(console, inputs_box);
  auto write_marks = [&](std::string_view mark) {
    for (const Place& place : inputs_box_marks) console.write_at(place.row, place.column, mark);
  };
  for (int round = 0; round < inputs_box_animation_rounds; ++round) {
    for (std::string_view mark : inputs_box_mark_steps) {
      write_marks(mark);
      console.animation_delay(1);
    }
  }
  write_marks(" ");
  write_text(console, inputs_box_continue);
  console.wait_any_key();
}

void StartProgram::show_title() {
  const Style style = style_of(record);
  set_screen_colours(console, style);
  console.clear_screen();
  const std::string stars(title_stars_length, '*');
  for (int row : title_star_rows) console.write_at(row, title_stars_column, stars);
  for (int row = title_side_first_row; row <= title_side_last_row; ++row) {
    console.write_at(row, title_stars_column, "**");
    console.write_at(row, title_right_side_column, "**");
  }
  write_texts(console, style, title_box);
  write_texts(console, style, by_style(style, colour_product_name, plain_product_name));
  write_texts(console, style, by_style(style, colour_version_box, plain_version_box));
  blink_title_prompt(style);
}

void StartProgram::blink_title_prompt(Style style) {
  auto write_prompt = [&] {
    write_text(console, style, title_prompt);
    set_colour(console, style, palette.text);
  };
  console.discard_typed_ahead();
  for (int blink = 0; blink < title_prompt_blinks; ++blink) {
    write_prompt();
    console.pause(title_prompt_shown_pause);
    write_blank(console, title_prompt_blank);
    console.pause(title_prompt_hidden_pause);
  }
  write_prompt();
  console.wait_any_key();
}

}  // namespace zq::start
