#include "crosswind/crosswind_program.h"

#include "crosswind/crosswind_printout.h"
#include "crosswind/crosswind_screens.h"
#include "crosswind/grid_screen.h"
#include "dialogue/box.h"
#include "record/flags.h"

namespace zq::crosswind {

void CrosswindProgram::run() {
  install_help_key();
  if (!skips_follow_up_introduction(record)) show_framed_page(console, introduction_texts);
  Grid grid;
  // A centreline value no single holds is the unrecoverable error here: after the key the
  // calculation is made again, and while the record holds that value the same screen comes back.
  errors.guard([&] { grid = calculate(); });
  show_grid(console, style, grid, record.chemical_abbrev, context.clock);
  console.wait_any_key();
  if (!printer_absent(record)) print_grid(grid);
  // Still "N" when R hands over to the meteorology program: a help key in between leaves this run.
  record.help_return_flag =
      std::string(flag::not_back_from_help);  // a new string: GCC 12 misreads the assign as overlapping
  plume_question();
  recalculate_or_stop(style, crosswind_closing);
}

Grid CrosswindProgram::calculate() {
  clear_and_frame(console);
  write_text(console, calculating_text);
  console.show_now();  // the operator is told to wait before the work starts
  record.prev_conc = record.conc;
  return crosswind_grid(record.prev_conc);
}

void CrosswindProgram::print_grid(const Grid& grid) {
  blank_continue_prompt(console, style);
  for (const PrintLine& line :
       grid_printout(grid, record.chemical_abbrev, context.clock.date_text(), context.clock.time_text()))
    print_line(line);
}

void CrosswindProgram::plume_question() {
  if (ask_yes_no(console, plume_display_question, crosswind::plume_question)) {
    hand_over(ProgramId::track);
  }
}

// Behind the disk-swap prompt.
void CrosswindProgram::draw_handover_frame() { clear_and_frame(console); }

}  // namespace zq::crosswind
