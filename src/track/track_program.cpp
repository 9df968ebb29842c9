/*
 * Runs the plume display from the first page to the closing question. run() goes through the
 * stages in order, and ask_start_time() and show_display() fill view_, release_ and clock_, which
 * the later stages read. While leave_display() waits for keys, the F2 and F3 handlers and the
 * timer change the same screen through advance() and print_display_copy(). display_shown_ keeps
 * the key handlers idle before the display is complete and after it has been left.
 */
#include "track/track_program.h"

#include <string>

#include "dialogue/box.h"
#include "dialogue/closing.h"
#include "dialogue/refusal.h"
#include "record/flags.h"
#include "track/track_printout.h"

namespace zq::track {

namespace {

constexpr double advance_period_seconds = 5;

constexpr PlacedText introduction_texts[] = {
    {6, 15, "THIS PROGRAM INDICATES PLUME LOCATION AND TRAVEL."},
    {8, 15, "IF YOU WANT TO REVIEW THE PURPOSE OF THIS ROUTINE,"},
    {10, 15, "PRESS FUNCTION KEY `F1' TO GO TO THE HELP PROGRAM."},
    {12, 15, "   OTHERWISE, PRESS THE SPACE BAR TO CONTINUE."},
};

constexpr PlacedText start_time_question[] = {
    {7, 10, "At what time did the release start or is expected to start?"},
    {10, 10, "     (Enter in the form of military `hours:minutes'.)"},
    {11, 10, "         (For example, 2:00 pm would be 14:00.)"},
};
constexpr Box start_time_box{14, 32, 16, 42};
constexpr int start_time_row = 15;
constexpr int start_time_column = 33;
// What a refused start time leaves blank before the box is drawn again.
constexpr int start_time_blank_column = 30;
// Columns 30 to 45, which take in the box sides at 32 and 42, so the blanking removes them as well
// as the answer.
constexpr int start_time_blank_length = 16;

constexpr RecalculateOrStop closing{"Print `", 673};

constexpr int refused_key_row = 22;
constexpr int refused_key_column = 28;
constexpr int refused_key_blank = 28;

}  // namespace

void TrackProgram::run() {
  install_keys();
  if (!skips_follow_up_introduction(record)) show_framed_page(console, introduction_texts);
  // From the start-time question on, F1 is taken and does nothing.
  console.trap_key(key_f1, [] {});
  view_.start_text = ask_start_time();
  show_display();
  leave_display();
  // The final copy is taken from the screen, so it has to come before the closing question and
  // after the timer has stopped.
  if (printer_present()) print_final_copy();
  closing_question();
}

bool TrackProgram::printer_present() const { return !printer_absent(record); }

// The keys are trapped before the first page, long before there is a display. The display_shown_
// test matters because advance() dereferences clock_, which is empty until show_display() sets it.
void TrackProgram::install_keys() {
  install_help_key();
  console.set_key_label(2, "ADVANCE");
  console.set_key_label(3, "PRINT");
  console.trap_key(key_f2, [this] {
    if (display_shown_) advance();
  });
  console.trap_key(key_f3, [this] {
    if (display_shown_ && printer_present()) print_display_copy();
  });
}

// Repeats until read_start_time() accepts the text. The hours go into release_.start for the
// plume, while the text is returned as typed and shown unchanged in the box of times.
std::string TrackProgram::ask_start_time() {
  clear_and_frame(console);
  write_texts(console, start_time_question);
  for (;;) {
    draw_box(console, start_time_box);
    console.move_to(start_time_row, start_time_column);
    std::string typed = console.read_line("  ");
    if (std::optional<StartTime> start = read_start_time(typed)) {
      release_.start = start->hours();
      return typed;
    }
    console.beep();
    console.write_blank(start_time_row, start_time_blank_column, start_time_blank_length);
  }
}

// The wind and sector come from the fields of the release level in use, so view_.kind has to be
// set first. The flag and the timer come last: an F2 or F3 pressed during the drawing or the
// heading does nothing, and no tick can meet a half-drawn screen.
void TrackProgram::show_display() {
  view_.kind = display_kind_of(record);
  view_.style = style_;
  const auto level = dispersion::level_fields(record, view_.kind);
  view_.wind_mph = level.wind_speed_mph;
  view_.sector = level.sector;
  view_.duration_h = record.release_duration_h;
  if (view_.kind == ReleaseLevel::elevated)
    view_.touchdown_column = touchdown_column(record.stability_elevated);
  release_.duration = record.release_duration_h;
  release_.wind_mph = view_.wind_mph;

  // The display time starts at the clock's time as the start is accepted.
  const ClockReading now = context.clock.hour_and_minute();
  clock_.emplace(now.hour, now.minute);
  draw_upper_display(console, view_, plume_at(release_, clock_->hours()), context.clock.time_text(), *clock_);
  if (printer_present()) print_heading();
  draw_lower_display(console, view_);
  display_shown_ = true;
  console.start_timer(advance_period_seconds, [this] { advance(); });
}

// The plume is worked out afresh from the release and the display time, not shifted from its last
// place, so rounding to whole columns does not build up.
void TrackProgram::advance() {
  clock_->advance();
  write_display_time(console, *clock_);
  write_current_time(console, context.clock.time_text());
  redraw_plume(console, view_.kind, plume_at(release_, clock_->hours()));
}

void TrackProgram::leave_display() {
  const Refusal refusal{.row = refused_key_row,
                        .column = refused_key_column,
                        .message = incorrect_input_text,
                        .pause_count = refused_key_pause(view_.kind, style_),
                        .blank_length = refused_key_blank};
  for (;;) {
    write_space_bar_prompt(console);
    console.read_key();  // the first press
    // The second press of a pair decides. After a refusal the count starts again, so space, n, a,
    // space is accepted at the fourth press.
    if (console.read_key() == key_space) break;
    refuse(console, refusal);
  }
  console.stop_timer();
  display_shown_ = false;
}

void TrackProgram::print_heading() {
  for (const PrintLine& line : heading_lines(view_.kind, context.clock.date_text())) print_line(line);
  refresh_titles(console, view_);
}

// Whatever blank_for_copy() erases has to be written again here, or it stays missing from the
// display after the copy.
void TrackProgram::print_display_copy() {
  blank_for_copy(console);
  print_screen();
  write_titles(console, view_);
  write_wind_box(console, view_);
  write_instructions(console);
}

// Nothing is restored after this copy, as the display is not used again.
void TrackProgram::print_final_copy() {
  blank_for_final_copy(console, view_.kind);
  print_screen();
  for (const PrintLine& line : closing_lines()) print_line(line);
}

void TrackProgram::closing_question() {
  // Keys pressed while the display was up or printing must not answer the question.
  console.discard_typed_ahead();
  recalculate_or_stop(style_, closing);
}

}  // namespace zq::track
