#include "dispersion/stability.h"

#include "record/device_fault.h"

namespace zq::dispersion {

namespace {

// Boundaries between neighbouring classes, A|B first. A value on a boundary
// belongs to the more unstable class (the one before it).
using ClassBounds = std::array<float, class_count - 1>;

// Temperature differences: a class holds the values up to and including its bound.
constexpr ClassBounds delta_t_20m_bounds{-0.28f, -0.25f, -0.22f, -0.07f, 0.22f, 0.59f};
constexpr ClassBounds delta_t_10m_bounds{-0.13f, -0.11f, -0.09f, -0.03f, 0.09f, 0.26f};
// Wind-direction deviation in degrees: a class holds the values from its bound upward.
constexpr ClassBounds sigma_theta_bounds{22.5f, 17.5f, 12.5f, 7.5f, 3.8f, 2.1f};

// Index of the first class whose bound takes the value; the last class takes the rest.
template <class Takes>
int first_class_taking(const ClassBounds& bounds, Takes takes) {
  for (int i = 0; i < class_count - 1; ++i) {
    if (takes(bounds[i])) return i;
  }
  return class_count - 1;
}

int class_up_to_bound(const ClassBounds& bounds, float x) {
  return first_class_taking(bounds, [x](float bound) { return x <= bound; });
}

}  // namespace

std::optional<int> class_index_of_letter(char letter) {
  const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
  if (upper < 'A' || upper >= 'A' + class_count) return std::nullopt;
  return upper - 'A';
}

StabilityClass class_of(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  const auto index = first == std::string_view::npos ? std::nullopt : class_index_of_letter(text[first]);
  if (!index) throw DeviceError{ErrorNumber::subscript_out_of_range};
  return {static_cast<char>('A' + *index), *index};
}

int class_index(std::string_view text) { return class_of(text).index; }

int class_from_delta_t_20m(float delta_t) { return class_up_to_bound(delta_t_20m_bounds, delta_t); }

int class_from_delta_t_10m(float delta_t) { return class_up_to_bound(delta_t_10m_bounds, delta_t); }

int class_from_sigma_theta(float sigma_theta) {
  return first_class_taking(sigma_theta_bounds, [sigma_theta](float bound) { return sigma_theta >= bound; });
}

}  // namespace zq::dispersion
