#include "track/track_screens.h"

#include <span>

#include "dialogue/box.h"
#include "dialogue/placed_text.h"
#include "screen/console.h"
#include "screen/palette.h"
#include "text/format.h"

namespace zq::track {

namespace {

// Column of the wind box and of the times in the box below the scale.
constexpr int wind_box_column = 55;
constexpr int time_column = 65;

struct Titles {
  PlacedText title;
  PlacedText underline;
  int blank_column;  // where the printed heading blanks them, and how far
  int blank_length;
};
constexpr Titles ground_titles{
    .title = {1, 10, "GROUND LEVEL RELEASE PLUME LOCATION DISPLAY", palette.title},
    .underline = {2, 10, "===========================================", palette.plume_title_rule},
    .blank_column = 9,
    .blank_length = 44};
constexpr Titles elevated_titles{
    .title = {1, 13, "ELEVATED RELEASE PLUME LOCATION DISPLAY", palette.title},
    .underline = {2, 13, "=======================================", palette.plume_title_rule},
    .blank_column = 12,
    .blank_length = 41};
const Titles& titles_of(ReleaseLevel kind) {
  return kind == ReleaseLevel::ground ? ground_titles : elevated_titles;
}

constexpr Box wind_box{2, wind_box_column, 5, 80};

constexpr PlacedText ground_release_point[] = {
    {9, 1, "╔", palette.stack_rim}, {10, 1, "█", palette.stack}, {11, 1, "█"}};
constexpr PlacedText elevated_release_point[] = {
    {6, 1, "╔", palette.stack_rim},
    {7, 1, "║"},
    {8, 1, "╚╗"},
    {9, 1, "█", palette.stack},
    {9, 2, "╝", palette.stack_rim},
    {10, 1, "█", palette.stack},
    {11, 1, "█"},
};

constexpr PlacedText ground_and_scale[] = {
    {11, 2, "_______________________________________________________________________________",
     palette.ground_line},
    {12, 1, "│  │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │", palette.text},
    {13, 1, "0 .5   1  1.5  2  2.5  3  3.5  4  4.5  5  5.5  6  6.5  7  7.5  8  8.5  9  9.5 10",
     palette.scale},
};
constexpr PlacedText miles{14, 30, "(Miles)", palette.scale_unit};

constexpr Box time_box{15, 2, 18, 76};
// The colour ground display draws the box of times with plain characters and no corners.
constexpr BoxCharacters plain_characters{"", "", "", "", "-", "|"};
constexpr PlacedText time_labels[] = {
    {16, 50, "Current Time:"}, {17, 38, "   hour(s)"}, {17, 50, "Display Time:"}};

constexpr PlacedText touchdown_note{19, 13, "`T' Indicates the point where the plume touches ground.",
                                    palette.touchdown};
constexpr PlacedText instructions[] = {
    {20, 4, "     (Each . of the plume represents 1/8th of a mile in length.)"},
    {21, 4, "***  Press Function Key `F2' To Project Plume's Future Location.  ***"},
    {22, 4, " (Otherwise the display will automatically advance every 5 seconds.)"},
};
// Kept apart from the other instructions because leave_display() writes it by itself before each
// pair of key presses.
constexpr PlacedText space_bar_prompt{23, 15, "***  Press The Space Bar Twice To Continue.  ***"};

// Shared by both release kinds: columns 7 to 52 take in the ground title from 10 and the elevated
// one from 13. Row 20 is left out, so the note on the length of a dot appears on the paper.
constexpr Blank copy_blanks[] = {
    {21, 4, 77}, {23, 15, 50}, {1, 7, 49},  {2, 7, 46},  {2, 55, 26},
    {3, 55, 26}, {4, 55, 26},  {5, 55, 26}, {22, 4, 68},
};
constexpr Blank ground_final_blanks[] = {
    {21, 4, 77}, {23, 15, 50}, {1, 7, 49},  {2, 7, 46},  {20, 4, 64},
    {22, 4, 68}, {2, 55, 26},  {3, 55, 26}, {4, 55, 26}, {5, 55, 26},
};
// The touchdown note in row 19 and the T in row 11 are not listed, so they stay on the final copy.
constexpr Blank elevated_final_blanks[] = {
    {21, 4, 77}, {23, 15, 50}, {1, 13, 46}, {2, 13, 40}, {20, 4, 64},
    {22, 4, 68}, {2, 55, 26},  {3, 55, 26}, {4, 55, 26}, {5, 55, 26},
};

// "##" of the display time: a blank before a single digit.
std::string two_digits(int v) { return format_using("##", static_cast<float>(v)); }

}  // namespace

void write_titles(Console& console, const DisplayView& view) {
  const Titles& titles = titles_of(view.kind);
  write_texts(console, view.style, {{titles.title, titles.underline}});
  set_colour(console, view.style, palette.text);
}

void refresh_titles(Console& console, const DisplayView& view) {
  const Titles& titles = titles_of(view.kind);
  console.write_blank(1, titles.blank_column, titles.blank_length);
  console.write_blank(2, titles.blank_column, titles.blank_length);
  write_titles(console, view);
}

void write_wind_box(Console& console, const DisplayView& view) {
  set_colour(console, view.style, palette.text);
  draw_box(console, wind_box);
  console.write_at(3, wind_box_column + 2, "Wind Speed:    " + number_item(view.wind_mph) + "mph");
  console.write_at(4, wind_box_column + 2, "Wind Direction: " + view.sector);
}

void write_instructions(Console& console) {
  write_texts(console, instructions);
  write_space_bar_prompt(console);
}

void write_space_bar_prompt(Console& console) { write_text(console, space_bar_prompt); }

void write_current_time(Console& console, std::string_view time_text) {
  // Keeps the hours and minutes, the first five characters; a shorter text is written as it is.
  console.write_at(16, time_column, time_text.substr(0, 5));
}

void write_display_time(Console& console, const DisplayClock& clock) {
  console.write_at(17, time_column, two_digits(clock.hour()));
  console.write_at(17, time_column + 2, ":");
  console.write_at(17, time_column + 3, two_digits(clock.minutes()));
}

// The old dots have to go first, because a plume that has left the release point starts further
// right and would not cover them. Column 1, with the release point, is not touched.
void redraw_plume(Console& console, ReleaseLevel kind, const Plume& plume) {
  // Up to the last plume column: a plume cut there leaves no dot behind once it has gone.
  console.write_blank(plume_row(kind), first_plume_column, last_plume_column - first_plume_column + 1);
  console.write_at(plume_row(kind), plume.tail_column, plume_text(plume));
}

void draw_upper_display(Console& console, const DisplayView& view, const Plume& plume,
                        std::string_view time_text, const DisplayClock& clock) {
  const bool ground = view.kind == ReleaseLevel::ground;
  console.clear_screen();
  write_titles(console, view);
  write_wind_box(console, view);
  write_texts(console, view.style,
              ground ? std::span<const PlacedText>(ground_release_point) : elevated_release_point);
  write_texts(console, view.style, ground_and_scale);
  set_colour(console, view.style, palette.text);
  console.write_at(plume_row(view.kind), plume.tail_column, plume_text(plume));
  write_text(console, view.style, miles);
  set_colour(console, view.style, palette.text);
  const bool plain_box = ground && view.style == Style::colour;
  draw_box(console, time_box, plain_box ? plain_characters : single_line);
  console.write_at(16, 5, "Time Release Started:       " + view.start_text);
  console.write_at(17, 5, "Expected Release Duration: " + format_using("##.# ", view.duration_h));
  write_texts(console, time_labels);
  write_current_time(console, time_text);
  write_display_time(console, clock);
}

void draw_lower_display(Console& console, const DisplayView& view) {
  if (view.kind == ReleaseLevel::elevated) {
    write_text(console, view.style, touchdown_note);
    if (view.touchdown_column) console.write_at(11, *view.touchdown_column, "T");
    set_colour(console, view.style, palette.text);
  }
  write_instructions(console);
}

void blank_for_copy(Console& console) { write_blanks(console, copy_blanks); }

// Erases the dot-length note in row 20 too, unlike blank_for_copy().
void blank_for_final_copy(Console& console, ReleaseLevel kind) {
  write_blanks(console, kind == ReleaseLevel::ground ? std::span<const Blank>(ground_final_blanks)
                                                     : elevated_final_blanks);
}

// The plain style ignores the colour difference but not the release kind, so the four displays
// have four different counts.
long refused_key_pause(ReleaseLevel kind, Style style) {
  if (style == Style::plain) return kind == ReleaseLevel::ground ? 19700 : 19500;
  return kind == ReleaseLevel::ground ? 19900 : 19300;
}

}  // namespace zq::track
