#include "projection/release_rates.h"

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "record/device_fault.h"

namespace zq::projection {

namespace {

constexpr float above_all = std::numeric_limits<float>::infinity();

// The pressure terms of the two square-root families: AHF and HF acid above 68 F, ammonia above -28 F.
constexpr RateFit hf_root(float constant_gps) { return {FitForm::root, 0.028f, 68.0f, constant_gps}; }
constexpr RateFit ammonia_root(float constant_gps) { return {FitForm::root, 0.002f, -28.0f, constant_gps}; }
constexpr RateFit linear(float slope, float origin_f, float constant_lbs) {
  return {FitForm::linear, slope, origin_f, constant_lbs};
}
constexpr RateBand any_temperature(RateFit fit) { return {above_all, fit}; }

// AHF and HF acid, static conditions.
constexpr std::array hf_static_1in{any_temperature(hf_root(7272.64f))};
constexpr std::array hf_static_2in{any_temperature(hf_root(25454.24f))};
constexpr std::array hf_static_3in{any_temperature(hf_root(58181.12f))};
constexpr std::array hf_static_4in{RateBand{70, hf_root(163179.86f)}, RateBand{71, hf_root(120907.64f)},
                                   RateBand{76, hf_root(99089.72f)}, RateBand{86, hf_root(85908.06f)},
                                   any_temperature(hf_root(99089.72f))};

// AHF and HF acid, transfer conditions.
constexpr std::array hf_transfer_half_in{any_temperature(linear(0.031f, 68, 6.5f))};
constexpr std::array hf_transfer_1in{any_temperature(linear(0.156f, 68, 25))};
constexpr std::array hf_transfer_2in{any_temperature(linear(0.156f, 68, 105))};

// Ammonia, liquid line.
constexpr std::array ammonia_liquid_half_in{RateBand{55, ammonia_root(14090.74f)},
                                            any_temperature(linear(0.2f, 55, 13))};
constexpr std::array ammonia_liquid_1in{RateBand{45, ammonia_root(28636.02f)},
                                        any_temperature(linear(0.25f, 45, 26.75f))};
constexpr std::array ammonia_liquid_2in{
    RateBand{10, ammonia_root(101816.96f)}, RateBand{38, linear(1.32f, 10, 63)},
    RateBand{70, linear(0.625f, 38, 100)}, any_temperature(linear(1.16f, 70, 120))};
constexpr std::array ammonia_liquid_3in{
    RateBand{10, ammonia_root(215451.97f)}, RateBand{45, ammonia_root(269542.22f)},
    RateBand{68, linear(3.26f, 45, 225)}, any_temperature(linear(2.38f, 68, 300))};
constexpr std::array ammonia_liquid_4in{
    RateBand{5, ammonia_root(394995.28f)}, RateBand{15, ammonia_root(428631.22f)},
    RateBand{26, ammonia_root(449540.06f)}, RateBand{70, linear(5, 26, 340)},
    any_temperature(linear(5.83f, 70, 560))};

// Ammonia, vapour line: every fit is linear in (T - 30).
constexpr std::array ammonia_vapour_half_in{any_temperature(linear(0.005f, 30, 0.184f))};
constexpr std::array ammonia_vapour_1in{any_temperature(linear(0.031f, 30, 0.256f))};
constexpr std::array ammonia_vapour_2in{RateBand{60, linear(0.117f, 30, 2.49f)},
                                        any_temperature(linear(0.2f, 30, 0))};

constexpr std::array<LineSize, 4> hf_static_sizes{{{"One inch", hf_static_1in},
                                                   {"Two inch", hf_static_2in},
                                                   {"Three inch", hf_static_3in},
                                                   {"Four inch", hf_static_4in}}};
constexpr std::array<LineSize, 3> hf_transfer_sizes{
    {{"One half inch", hf_transfer_half_in}, {"One inch", hf_transfer_1in}, {"Two inch", hf_transfer_2in}}};
constexpr std::array<LineSize, 5> ammonia_liquid_sizes{{{"One half inch", ammonia_liquid_half_in},
                                                        {"One inch", ammonia_liquid_1in},
                                                        {"Two inch", ammonia_liquid_2in},
                                                        {"Three inch", ammonia_liquid_3in},
                                                        {"Four inch", ammonia_liquid_4in}}};
constexpr std::array<LineSize, 3> ammonia_vapour_sizes{{{"One half inch", ammonia_vapour_half_in},
                                                        {"One inch", ammonia_vapour_1in},
                                                        {"Two inch", ammonia_vapour_2in}}};

// Every intermediate is a float before the next operation, in the order the fits are written.
float term(const RateFit& fit, float t) {
  const float excess_f = t - fit.origin_f;
  return single_result(fit.slope * excess_f);
}

float root_fit_gps(const RateFit& fit, float t) {
  const float pressure_term = term(fit, t);
  const float root = std::sqrt(pressure_term);
  return root * fit.constant;
}

float linear_fit_gps(const RateFit& fit, float t) {
  const float excess_term = term(fit, t);
  const float rate_lbs_line = excess_term + fit.constant;
  if (rate_lbs_line < 0) return 0;
  return rate_lbs_line * grams_per_pound;
}

// The bands are tested in order; the last one takes every temperature left.
const RateFit& fit_for(std::span<const RateBand> bands, float t) {
  for (const RateBand& band : bands.first(bands.size() - 1)) {
    if (t < band.below_f) return band.fit;
  }
  return bands.back().fit;
}

}  // namespace

std::span<const LineSize> line_sizes(LineState state) {
  switch (state) {
    case LineState::hf_static:
      return hf_static_sizes;
    case LineState::hf_transfer:
      return hf_transfer_sizes;
    case LineState::ammonia_liquid:
      return ammonia_liquid_sizes;
    case LineState::ammonia_vapour:
      return ammonia_vapour_sizes;
  }
  throw std::invalid_argument("unknown line state");
}

float release_rate_gps(LineState state, int item, float ambient_temp_f) {
  const std::span<const LineSize> sizes = line_sizes(state);
  if (item < 1 || static_cast<std::size_t>(item) > sizes.size()) throw std::out_of_range("no such line size");
  const RateFit& fit = fit_for(sizes[item - 1].bands, ambient_temp_f);
  return single_result(fit.form == FitForm::root ? root_fit_gps(fit, ambient_temp_f)
                                                 : linear_fit_gps(fit, ambient_temp_f));
}

float pounds_to_grams(float rate_lbs) { return single_result(rate_lbs * grams_per_pound); }

}  // namespace zq::projection
