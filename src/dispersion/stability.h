#pragma once
// Atmospheric stability classes A (extremely unstable) to G (extremely stable):
// their texts as stored in the shared record, the class index that selects a
// row of the concentration tables, and the rules that turn a measured
// temperature difference or wind-direction deviation into a class.

#include <array>
#include <optional>
#include <string_view>

namespace zq::dispersion {

inline constexpr int class_count = 7;

// Class texts by class index: 21 characters, right-aligned, letter first.
// Written by every way of setting a class except the 10 m - 3 m difference.
inline constexpr std::array<std::string_view, class_count> class_texts{
    " A/EXTREMELY UNSTABLE", "B/MODERATELY UNSTABLE", "  C/SLIGHTLY UNSTABLE", "            D/NEUTRAL",
    "    E/SLIGHTLY STABLE", "  F/MODERATELY STABLE", "   G/EXTREMELY STABLE"};

// The texts the 10 m - 3 m difference writes: its C text is spelt differently
// (and so padded by one more blank); readers go by the letter, so both mean C.
inline constexpr std::array<std::string_view, class_count> delta_t_10m_class_texts{
    " A/EXTREMELY UNSTABLE", "B/MODERATELY UNSTABLE", "   C/SLIGHTY UNSTABLE", "            D/NEUTRAL",
    "    E/SLIGHTLY STABLE", "  F/MODERATELY STABLE", "   G/EXTREMELY STABLE"};

struct StabilityClass {
  char letter;  // 'A'..'G'
  int index;    // 0..6, the first index of the concentration tables

  bool operator==(const StabilityClass&) const = default;
};

// Class index of a class letter 'A'..'G' in either case (a key of the title
// selection, or the first character of a class text); none for any other character.
std::optional<int> class_index_of_letter(char letter);

// The class of a class text, from its first non-blank character. A text
// without a class letter raises DeviceError subscript_out_of_range, as the
// table lookup it would feed could not be made.
StabilityClass class_of(std::string_view text);
int class_index(std::string_view text);

// Class by the temperature difference 20 m - 3 m (elevated release).
int class_from_delta_t_20m(float delta_t);
// Class by the temperature difference 10 m - 3 m (ground-level release).
int class_from_delta_t_10m(float delta_t);
// Class by the standard deviation of the wind direction in degrees, at either level.
int class_from_sigma_theta(float sigma_theta);

}  // namespace zq::dispersion
