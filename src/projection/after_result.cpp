/*
 * Asks two yes/no questions in turn after a result; a yes hands control to the follow-up program
 * paired with that question, and two refusals lead to the recalculate-or-stop screen.
 */
#include "projection/after_result.h"

#include "projection/projection_program.h"
#include "record/flags.h"
#include "screen/console.h"

namespace zq::projection {

namespace {
constexpr int16_t crosswind_target = 3;
constexpr int16_t track_target = 4;
}  // namespace

void ProjectionProgram::after_result_questions() {
  for (const auto& [question, target] : {std::pair{off_centerline_question, crosswind_target},
                                         std::pair{plume_display_question, track_target}}) {
    if (ask_yes_no(console, question, after_result_answer)) {
      handover_target = target;
      // Set before control passes on, so a "Y" left in the record does not reach the next program.
      record.help_return_flag = flag::not_back_from_help;
      hand_over(handover_target);
    }
  }
  recalculate_or_stop(style_, projection_closing);
}

}  // namespace zq::projection
