#pragma once
// ZQCROSS, the off-centreline program: the five centreline concentrations
// spread across the plume as a grid on the screen and on paper, then the
// plume display, a recalculation or the end of the run.

#include "crosswind/grid.h"
#include "dialogue/device_error.h"
#include "dialogue/program.h"
#include "dialogue/style.h"

namespace zq::crosswind {

// How the program's error handler meets each device error.
// Running out of memory for the grid ends the program too.
inline constexpr ErrorNumber restart_errors[] = {ErrorNumber::duplicate_definition};
inline constexpr ErrorNumber ending_errors[] = {ErrorNumber::out_of_memory,
                                                ErrorNumber::duplicate_definition};
inline constexpr ErrorPolicy error_policy{.restart_errors = restart_errors, .ending_errors = ending_errors};

class CrosswindProgram : public Program {
 public:
  explicit CrosswindProgram(Context& context) : Program(context, ProgramId::crosswind, error_policy) {}
  [[noreturn]] void run() override;

 private:
  Grid calculate();
  void print_grid(const Grid& grid);
  void plume_question();

  void draw_handover_frame() override;

  const Style style = style_of(record);
};

}  // namespace zq::crosswind
