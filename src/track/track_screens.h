#pragma once
// The plume display: the side view of the release point, the ground and the
// 0 to 10 mile scale with the plume above it, the wind box and the box of
// times; and the blanks that keep the instructions off its paper copies.

#include <optional>
#include <string>
#include <string_view>

#include "dialogue/style.h"
#include "track/plume.h"

namespace zq {
class Console;
}

namespace zq::track {

// What the display shows besides the plume and the times.
struct DisplayView {
  ReleaseLevel kind = ReleaseLevel::ground;
  Style style = Style::plain;
  float wind_mph = 0;
  std::string sector;
  std::string start_text;  // as typed
  float duration_h = 0;
  std::optional<int> touchdown_column;  // elevated releases
};

// Rows 1 to 18: titles, wind box, release point, ground, scale, plume and the box of times.
void draw_upper_display(Console& console, const DisplayView& view, const Plume& plume,
                        std::string_view time_text, const DisplayClock& clock);
// Rows 19 to 23 and the touchdown mark: what the operator may do.
void draw_lower_display(Console& console, const DisplayView& view);

// The titles in their colours; the colour style goes on in brown.
void write_titles(Console& console, const DisplayView& view);
// The titles blanked and written again, as the printed heading goes out.
void refresh_titles(Console& console, const DisplayView& view);
void write_wind_box(Console& console, const DisplayView& view);
void write_instructions(Console& console);  // rows 20 to 23
void write_space_bar_prompt(Console& console);
// The first five characters of the clock's time ("15:03"), and the display time.
void write_current_time(Console& console, std::string_view time_text);
void write_display_time(Console& console, const DisplayClock& clock);
// The plume row cleared from column 2 to 79, then the plume.
void redraw_plume(Console& console, ReleaseLevel kind, const Plume& plume);

// What comes off the screen before a copy goes to paper: the instructions, titles and wind box for
// a copy taken with F3; besides those, the plume's scale note for the final copy.
void blank_for_copy(Console& console);
void blank_for_final_copy(Console& console, ReleaseLevel kind);

// The pause of the message that refuses a key other than the space bar, by variant.
long refused_key_pause(ReleaseLevel kind, Style style);

}  // namespace zq::track
