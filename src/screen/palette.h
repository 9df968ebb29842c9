#pragma once
// The colours of the screens by role: a screen names what a text is (a title,
// a prompt, a value), and the palette chosen below gives each role its colour,
// once for every program. The plain style of a monochrome monitor writes in its
// own two colours and sets no other role but the demonstration's explosion.

#include "screen/colours.h"

namespace zq {

struct Palette {
  // The whole screen
  int plain_text;        // the plain style's one colour, also start-up's before the monitor is known
  int plain_background;  // the plain style's background
  int text;              // the colour style's normal text, which every colour screen returns to
  int background;        // the colour style's background, from the start-up title on
  int border;            // the colour style's border
  int exercise_border;   // the border of a run marked as an exercise, in place of `border`

  // Texts of many screens
  int title;     // a screen's title or heading, and a banner under it
  int emphasis;  // a menu's heading, the product's name, the keys of a choice, the closing request
  int prompt;    // the line that waits for a key ("Press any key to continue.")
  int question;  // a question asked under the data it is about
  int message;   // a refused answer's message
  int clock;     // the date and the time beside their labels
  int value;     // a value beside its label
  int thanks;    // the closing screen's thanks

  // The start-up title's box
  int title_box;
  // The meteorology summary: each release's column, and the ambient temperature
  int ground_release;
  int elevated_release;
  int temperature;
  // The result table from the first concentration on: concentrations, actions, limits, first aid
  int results;
  // The off-centerline grid's note and its continue line
  int grid_note;
  int grid_prompt;
  // The plume display's picture
  int plume_title_rule;  // the double rule under the title
  int stack;             // the release point's body
  int stack_rim;         // its outline
  int ground_line;
  int scale;       // the miles along the ground
  int scale_unit;  // "(Miles)"
  int touchdown;   // the note on the point where the plume touches the ground
  // The accident-sequence demonstration's explosion, in either style
  int demonstration_text;
  int demonstration_background;
};

// The PC screens' colours, as the operators know them.
inline constexpr Palette pc_screens{
    .plain_text = pc::cyan,
    .plain_background = pc::black,
    .text = pc::brown,
    .background = pc::blue,
    .border = pc::green,
    .exercise_border = pc::magenta,
    .title = pc::yellow,
    .emphasis = pc::white,
    .prompt = pc::white,
    .question = pc::yellow,
    .message = pc::grey,
    .clock = pc::cyan,
    .value = pc::yellow,
    .thanks = pc::cyan,
    .title_box = pc::red,
    .ground_release = pc::red,
    .elevated_release = pc::magenta,
    .temperature = pc::light_blue,
    .results = pc::red,
    .grid_note = pc::yellow,
    .grid_prompt = pc::grey,
    .plume_title_rule = pc::light_cyan,
    .stack = pc::magenta,
    .stack_rim = pc::light_red,
    .ground_line = pc::light_green,
    .scale = pc::yellow,
    .scale_unit = pc::white,
    .touchdown = pc::light_blue,
    .demonstration_text = pc::white,
    .demonstration_background = pc::black,
};

// The palette every screen is drawn in.
inline constexpr const Palette& palette = pc_screens;

}  // namespace zq
