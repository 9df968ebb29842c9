#pragma once
// ZQCROSS, the off-centreline program: the five centreline concentrations
// spread across the plume as a grid on the screen and on paper, then the
// plume display, a recalculation or the end of the run.

#include "crosswind/grid.h"
#include "dialogue/program.h"
#include "dialogue/style.h"

namespace zq::crosswind {

class CrosswindProgram : public Program {
 public:
  explicit CrosswindProgram(Context& context) : Program(context, ProgramId::crosswind) {}
  [[noreturn]] void run() override;

 private:
  Grid calculate();
  void print_grid(const Grid& grid);
  void plume_question();

  void draw_handover_frame() override;

  const Style style = style_of(record);
};

}  // namespace zq::crosswind
