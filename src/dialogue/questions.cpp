/*
 * Repeats each question until its answer is acceptable: a key from an accepted set, or a number
 * that passes the caller's test.
 */
#include "dialogue/questions.h"

#include "dialogue/box.h"
#include "screen/console.h"

namespace zq {

Key ask_key(Console& console, Style style, const KeyQuestion& question) {
  for (;;) {
    write_text(console, style, question.prompt);
    set_colour(console, style, question.answer_colour);
    const Key key = console.read_key();
    // The range is tested before the cast, since a function key's code narrowed to char could
    // match an accepted letter.
    if (key < function_key_base && question.accepted.find(static_cast<char>(key)) != std::string_view::npos)
      return key;
    refuse(console, style, question.refusal);
  }
}

Key ask_key(Console& console, const KeyQuestion& question) {
  return ask_key(console, Style::plain, question);
}

bool ask_yes_no(Console& console, const PlacedText& question, const KeyQuestion& answer) {
  clear_and_frame(console);
  write_text(console, question);
  return is_yes(ask_key(console, answer));
}

float ask_number(Console& console, const NumberQuestion& question,
                 const std::function<bool(float)>& accepts) {
  write_texts(console, question.lines);
  // A prompt of 5 characters at column 10 puts the answer at 15, or at 17 with the question mark.
  const int answer_column =
      question.column + static_cast<int>(question.prompt.size()) + (question.question_mark ? 2 : 0);
  auto blank_answer = [&] {
    console.write_blank(question.row, answer_column, question.answer_end_column - answer_column + 1);
  };
  for (;;) {
    console.move_to(question.row, question.column);
    const float value = console.read_single(question.prompt, question.question_mark);
    if (accepts(value)) return value;
    // A refusal on the answer's own row would otherwise mix with what was typed; the second
    // blanking clears the field for the next try.
    if (question.refusal.row == question.row) blank_answer();
    refuse(console, question.refusal);
    blank_answer();
  }
}

}  // namespace zq
