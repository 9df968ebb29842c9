/*
 * Shows the help menu over and over: each round draws it, waits for a usable key, then runs the
 * demonstration or steps through one topic's pages. The loop in run() has no exit of its own; the
 * space bar at the menu ends it through leave_help(), which marks the record and hands control
 * back.
 */
#include "guide/guide_program.h"

#include "dialogue/box.h"
#include "dialogue/placed_text.h"
#include "dialogue/refusal.h"
#include "guide/demonstration.h"
#include "record/flags.h"

namespace zq::guide {

namespace {

// Rows 1 to 23, columns 1 to 78.
constexpr Box help_frame{1, 1, 23, 78};
constexpr std::string_view menu_tune = "MBt255MLL64O5CC#DD#EFF#GG#AA#B";
// Stands before menu_texts because that table's initialiser uses it, and objects in one file are
// initialised in order of definition.
const std::string menu_rule(52, '-');

const PlacedText menu_texts[] = {
    {3, 23, "* * *   H E L P   M E N U   * * *"},
    {4, menu_column, menu_rule},
    {demonstration_menu_row, menu_column, demonstration_menu_line},
    {20, menu_column, menu_rule},
};
constexpr PlacedText selection_texts[] = {
    {21, menu_column, "        Selection (1, 2, 3, 4, 5, 6, or 7) ?"},
    {23, 11, "(NOTE:  Press the Space Bar to return to the main program.)"},
};
constexpr Refusal wrong_choice{
    .row = 22, .column = 24, .message = incorrect_input_text, .pause_count = 15234, .blank_length = 28};

void write_heading(Console& console, const Heading& heading) {
  console.write_at(3, heading.column, heading.text);
  // size() counts bytes, so the rule is as wide as the heading only while headings stay ASCII, as
  // the present ones are.
  console.write_at(4, heading.column, std::string(heading.text.size(), '-'));
}

// Drawn after every screen clear of this program.
void draw_help_frame(Console& console) { draw_box(console, help_frame); }

}  // namespace

void GuideProgram::run() {
  for (;;) {
    show_menu();
    const Key key = menu_choice();
    // The topic pointer below needs no null check: menu_choice() returns a key other than
    // demonstration_key only when topic_of_key() has found a topic for it.
    if (key == demonstration_key)
      run_demonstration(console, context.sound, record);
    else
      show_pages(*topic_of_key(key));
  }
}

void GuideProgram::show_menu() {
  console.clear_screen();
  draw_help_frame(console);
  context.sound.play(menu_tune);
  write_texts(console, menu_texts);
  for (const Topic& topic : topics()) console.write_at(topic.menu_row, menu_column, topic.menu_line);
}

Key GuideProgram::menu_choice() {
  for (;;) {
    write_texts(console, selection_texts);
    console.discard_typed_ahead();
    const Key key = console.read_key();
    // leave_help() does not return, so the space bar is not refused as a wrong choice.
    if (key == key_space) leave_help();
    if (key == demonstration_key || topic_of_key(key)) return key;
    refuse(console, wrong_choice);
  }
}

void GuideProgram::show_pages(const Topic& topic) {
  for (std::size_t page = 0; page < topic.pages.size(); ++page) {
    console.clear_screen();
    draw_help_frame(console);
    write_heading(console, page == 0 ? topic.first_heading : topic.later_heading);
    for (const BodyLine& line : lay_out(topic.pages[page]))
      console.write_at(line.row, line.column, line.text);
    // With three pages, pages 0 and 1 ask to continue and page 2 offers the return.
    if (page + 1 < topic.pages.size())
      console.write_at(prompt_row, topic.continue_prompt_column, continue_prompt);
    else
      console.write_at(prompt_row, return_prompt_column, return_prompt);
    console.discard_typed_ahead();
    console.wait_any_key();
  }
}

void GuideProgram::leave_help() {
  // Set first, since control does not come back from return_from_help().
  record.help_return_flag = std::string(flag::back_from_help);
  return_from_help();
}

}  // namespace zq::guide
