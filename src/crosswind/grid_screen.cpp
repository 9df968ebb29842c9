#include "crosswind/grid_screen.h"

#include <string>

#include "screen/console.h"
#include "text/format.h"

namespace zq::crosswind {

namespace {

constexpr int scale_row = 5;
constexpr int upper_edge_row = 6;
constexpr int lower_edge_row = 20;

void write_values(Console& console, int row, int column, const GridRow& values) {
  console.move_to(row, column);
  for (float v : values) console.write_on(format_using(grid_value_format, v));
}

}  // namespace

const GridLayout& grid_layout(Style style) { return style == Style::colour ? colour_grid : plain_grid; }

void show_grid(Console& console, Style style, const Grid& grid, std::string_view chemical_abbrev,
               const RunClock& clock) {
  const GridLayout& layout = grid_layout(style);
  console.clear_screen();
  write_date_and_time(console, style, clock, layout.date_and_time);
  write_text(console, style, grid_title);
  console.write_at(grid_subtitle.row, abbrev_column, chemical_abbrev);
  write_text(console, style, grid_subtitle);
  write_text(console, style, grid_title_rule);
  console.write_at(scale_row, layout.scale_column, grid_scale);
  console.write_at(upper_edge_row, layout.scale_column, grid_edge("  "));
  for (int i = 0; i < static_cast<int>(screen_rows.size()); ++i) {
    const int row = first_grid_row + i;
    console.write_at(row, layout.label_column, screen_rows[i].label);
    write_values(console, row, layout.value_column, grid[screen_rows[i].quarter_miles]);
    console.write_at(row, layout.border_column, i == 0 ? first_row_border : row_border);
  }
  console.write_at(lower_edge_row, layout.scale_column, grid_edge("  "));
  write_text(console, style, layout.note);
  write_text(console, style, layout.continue_prompt);
  set_colour(console, style, palette.text);
}

void blank_continue_prompt(Console& console, Style style) {
  const GridLayout& layout = grid_layout(style);
  console.write_blank(layout.continue_prompt.row, layout.continue_prompt.column, layout.prompt_blank);
}

}  // namespace zq::crosswind
