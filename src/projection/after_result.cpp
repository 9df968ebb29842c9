#include "projection/after_result.h"

#include "frame/flags.h"
#include "projection/projection_program.h"

namespace zq::projection {

namespace {
constexpr int16_t meteorology_target = 2;
constexpr int16_t crosswind_target = 3;
constexpr int16_t track_target = 4;
}  // namespace

void ProjectionProgram::after_result_questions() {
  for (const auto& [question, target] :
       {std::pair{off_centerline_question, crosswind_target}, std::pair{plume_question, track_target}}) {
    console.clear_and_frame();
    write_text(console, question);
    if (is_yes(ask_key(after_result_prompt, "YyNn", after_result_refusal))) {
      handover_target = target;
      record.help_return_flag = flag::not_back_from_help;
      hand_over(handover_target);
    }
  }
  recalculate_or_stop();
}

void ProjectionProgram::recalculate_or_stop() {
  console.clear_and_frame();
  write_texts(console, style_, recalculate_or_stop_texts);
  const Key key = console.read_key();
  if (key == 'R' || key == 'r') {
    record.pass_flag = flag::recalculation;
    handover_target = meteorology_target;
    hand_over(handover_target);
  }
  stop();
}

void ProjectionProgram::stop() {
  console.clear_and_frame();
  write_texts(console, style_, closing_texts);
  // The loop has no pause of its own: each write is held one animation frame so that it is seen.
  for (int round = 0; round < twinkle_rounds; ++round) {
    for (std::string_view pattern : twinkle_patterns) {
      console.write_at(twinkle_row, twinkle_column, pattern);
      console.animation_delay(1);
    }
  }
  console.clear_screen();
  end_program();
}

}  // namespace zq::projection
