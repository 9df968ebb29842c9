#include "crosswind/crosswind_program.h"

#include "crosswind/crosswind_screens.h"
#include "crosswind/grid_screen.h"
#include "crosswind/printout.h"
#include "frame/flags.h"

namespace zq::crosswind {

namespace {

constexpr int16_t meteorology_target = 2;
constexpr int16_t track_target = 3;

bool skips_introduction(const SharedRecord& r) {
  return returned_from_help(r) || recalculation_started(r);
}

}  // namespace

void CrosswindProgram::run() {
  install_help_key();
  if (!skips_introduction(record)) show_introduction();
  const Grid grid = calculate();
  show_grid(console, style, grid, record.chemical_abbrev, context.clock.date_text(),
            context.clock.time_text());
  console.wait_any_key();
  if (!printer_absent(record)) print_grid(grid);
  record.help_return_flag = flag::not_back_from_help;
  plume_question();
  recalculate_or_stop();
}

void CrosswindProgram::show_introduction() {
  console.clear_and_frame();
  write_texts(console, introduction_texts);
  console.wait_any_key();
}

Grid CrosswindProgram::calculate() {
  console.clear_and_frame();
  write_text(console, calculating_text);
  record.prev_conc_0_3mi = record.conc_0_3mi;
  record.prev_conc_1mi = record.conc_1mi;
  record.prev_conc_2mi = record.conc_2mi;
  record.prev_conc_5mi = record.conc_5mi;
  record.prev_conc_10mi = record.conc_10mi;
  return crosswind_grid({record.prev_conc_0_3mi, record.prev_conc_1mi, record.prev_conc_2mi,
                         record.prev_conc_5mi, record.prev_conc_10mi});
}

void CrosswindProgram::print_grid(const Grid& grid) {
  blank_continue_prompt(console, style);
  for (const PrintLine& line :
       grid_printout(grid, record.chemical_abbrev, context.clock.date_text(), context.clock.time_text()))
    print_line(line);
}

void CrosswindProgram::plume_question() {
  console.clear_and_frame();
  write_text(console, plume_question_text);
  for (;;) {
    write_text(console, plume_prompt);
    const Key key = console.read_key();
    if (key == 'Y' || key == 'y') {
      handover_target = track_target;
      hand_over(handover_target);
    }
    if (key == 'N' || key == 'n') return;
    refuse(console, plume_refusal);
  }
}

void CrosswindProgram::recalculate_or_stop() {
  console.clear_and_frame();
  if (style == Style::colour) {
    const PlacedText texts[] = {
        {12, 23, "Press `"},
        {12, 30, "R", pc::white},
        {12, 31, "' to recalculate, `", pc::brown},
        {12, 50, "S", pc::white},
        {12, 51, "' to stop.", pc::brown},
    };
    write_texts(console, style, texts);
  } else {
    console.write_at(12, 23, "Press `R' to recalculate, `S' to stop.");
  }
  const Key key = console.read_key();
  if (key == 'R' || key == 'r') {
    record.pass_flag = flag::recalculation;
    record.help_return_flag = flag::not_back_from_help;
    handover_target = meteorology_target;
    hand_over(handover_target);
  }
  stop();
}

void CrosswindProgram::stop() {
  console.clear_and_frame();
  const PlacedText texts[] = {
      {10, 15, "PLEASE PUT THIS PROGRAM SAFELY AWAY FOR THE NEXT USER.", pc::white},
      {15, 35, "THANK YOU!", pc::cyan},
  };
  write_texts(console, style, texts);
  constexpr std::string_view patterns[] = {"*-*-*-*-*-", "-*-*-*-*-*", "*-*-*-*-*-", "-*-*-*-*-*"};
  for (int round = 0; round < closing_twinkle_rounds; ++round) {
    for (std::string_view pattern : patterns) {
      console.write_at(16, 35, pattern);
      console.animation_delay(1);
    }
  }
  console.clear_screen();
  end_program();
}

// Behind the disk-swap prompt.
void CrosswindProgram::draw_handover_frame() { console.clear_and_frame(); }

}  // namespace zq::crosswind
