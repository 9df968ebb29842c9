#pragma once
// The colour of each protective action, the same on the maps, in the KML and in the legends.

#include <string_view>

namespace zq::zqmap {

struct Colour {
  double red, green, blue;
};

struct ActionStyle {
  std::string_view action;  // as the log writes it; "none given" for an empty row
  std::string_view style_id;
  Colour colour;
};

inline constexpr ActionStyle action_styles[] = {
    {"Evacuate", "evacuate", {0.86, 0.08, 0.08}},
    {"Shelter", "shelter", {1.00, 0.55, 0.00}},
    {"None", "none", {0.10, 0.62, 0.20}},
    {"none given", "none-given", {0.55, 0.55, 0.55}},
};

// Half transparent, so the map under the zones still shows.
inline constexpr double zone_opacity = 0.5;

inline const ActionStyle& action_style(std::string_view action) {
  for (const ActionStyle& style : action_styles)
    if (style.action == action) return style;
  return action_styles[3];
}

}  // namespace zq::zqmap
