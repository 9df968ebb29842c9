#include "field/field_table.h"

#include <algorithm>
#include <array>

namespace zq::field {

namespace {
// The upper edge of each band, in miles.
constexpr std::array<float, band_count> band_upper_edges{0.5f, 1.0f, 1.5f, 2.5f, 3.5f, 4.5f, 5.7f, 10.0f};
}  // namespace

const FieldTable built_in_field_table{{
    {7.0e-6f, 1.2e-6f, 8.5e-7f, 5.7e-7f, 4.2e-7f, 3.3e-7f, 2.5e-7f, 2.0e-7f},  // A
    {3.1e-5f, 5.5e-6f, 2.9e-6f, 1.3e-6f, 7.4e-7f, 4.7e-7f, 3.3e-7f, 2.4e-7f},  // B
    {6.8e-5f, 2.1e-5f, 1.1e-5f, 4.8e-5f, 2.6e-6f, 1.6e-6f, 9.0e-7f, 4.2e-7f},  // C
    {1.6e-4f, 7.0e-5f, 4.0e-5f, 2.0e-5f, 1.1e-5f, 7.3e-6f, 4.8e-6f, 2.8e-6f},  // D
    {2.8e-4f, 1.3e-4f, 8.0e-5f, 4.2e-5f, 2.6e-5f, 7.5e-5f, 1.0e-5f, 6.2e-6f},  // E
    {4.7e-4f, 3.0e-4f, 1.8e-4f, 8.6e-5f, 5.5e-5f, 3.7e-5f, 2.4e-5f, 1.5e-5f},  // F
    {1.2e-3f, 7.5e-4f, 4.5e-4f, 2.2e-4f, 1.5e-4f, 9.3e-5f, 6.0e-5f, 3.8e-5f},  // G
}};

void load_field_table(SharedRecord& record) { record.field_table = built_in_field_table; }

std::optional<int> distance_band(float miles) {
  if (!(miles >= 0.0f && miles <= farthest_sampling_miles)) return std::nullopt;
  const auto* edge = std::ranges::find_if(band_upper_edges, [&](float upper) { return miles <= upper; });
  return static_cast<int>(edge - band_upper_edges.begin());
}

}  // namespace zq::field
