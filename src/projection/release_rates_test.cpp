#include "projection/release_rates.h"

#include <gtest/gtest.h>

#include <cmath>

#include "record/device_fault.h"

namespace zq::projection {
namespace {

struct RateCase {
  LineState state;
  int item;
  float ambient_f;
  float expected_gps;
};

// One temperature inside every band, and for each band edge the temperature half a degree below it
// and the edge itself, which belongs to the upper band.
const RateCase rate_cases[] = {
    {LineState::hf_static, 1, 80.0f, 4215.623f},      {LineState::hf_static, 2, 80.0f, 14754.68f},
    {LineState::hf_static, 3, 80.0f, 33724.98f},      {LineState::hf_static, 4, 69.0f, 27305.21f},
    {LineState::hf_static, 4, 69.5f, 33441.92f},      {LineState::hf_static, 4, 70.0f, 28611.97f},
    {LineState::hf_static, 4, 70.5f, 31989.15f},      {LineState::hf_static, 4, 71.0f, 28718.93f},
    {LineState::hf_static, 4, 75.5f, 45408.61f},      {LineState::hf_static, 4, 76.0f, 40659.11f},
    {LineState::hf_static, 4, 85.5f, 60135.64f},      {LineState::hf_static, 4, 86.0f, 70346.72f},
    {LineState::hf_transfer, 1, 80.0f, 3123.599f},    {LineState::hf_transfer, 2, 80.0f, 12214.4f},
    {LineState::hf_transfer, 3, 80.0f, 48577.6f},     {LineState::ammonia_liquid, 1, 52.0f, 5636.296f},
    {LineState::ammonia_liquid, 1, 54.5f, 5723.686f}, {LineState::ammonia_liquid, 1, 55.0f, 5909.02f},
    {LineState::ammonia_liquid, 2, 42.0f, 10714.62f}, {LineState::ammonia_liquid, 2, 44.5f, 10904.27f},
    {LineState::ammonia_liquid, 2, 45.0f, 12158.94f}, {LineState::ammonia_liquid, 3, 7.0f, 26938.24f},
    {LineState::ammonia_liquid, 3, 9.5f, 27883.72f},  {LineState::ammonia_liquid, 3, 10.0f, 28636.02f},
    {LineState::ammonia_liquid, 3, 37.5f, 45135.82f}, {LineState::ammonia_liquid, 3, 38.0f, 45454.0f},
    {LineState::ammonia_liquid, 3, 69.5f, 54402.76f}, {LineState::ammonia_liquid, 3, 70.0f, 54544.8f},
    {LineState::ammonia_liquid, 4, 7.0f, 57003.23f},  {LineState::ammonia_liquid, 4, 9.5f, 59003.95f},
    {LineState::ammonia_liquid, 4, 10.0f, 74307.66f}, {LineState::ammonia_liquid, 4, 44.5f, 102638.6f},
    {LineState::ammonia_liquid, 4, 45.0f, 102271.5f}, {LineState::ammonia_liquid, 4, 67.5f, 135612.0f},
    {LineState::ammonia_liquid, 4, 68.0f, 136362.0f}, {LineState::ammonia_liquid, 5, 2.0f, 96753.69f},
    {LineState::ammonia_liquid, 5, 4.5f, 100704.4f},  {LineState::ammonia_liquid, 5, 5.0f, 110117.4f},
    {LineState::ammonia_liquid, 5, 14.5f, 124966.4f}, {LineState::ammonia_liquid, 5, 15.0f, 131831.0f},
    {LineState::ammonia_liquid, 5, 25.5f, 147048.4f}, {LineState::ammonia_liquid, 5, 26.0f, 154543.6f},
    {LineState::ammonia_liquid, 5, 69.5f, 253406.1f}, {LineState::ammonia_liquid, 5, 70.0f, 254542.4f},
    {LineState::ammonia_vapour, 1, 80.0f, 197.2704f}, {LineState::ammonia_vapour, 2, 80.0f, 820.8992f},
    {LineState::ammonia_vapour, 3, 57.0f, 2567.696f}, {LineState::ammonia_vapour, 3, 59.5f, 2700.649f},
    {LineState::ammonia_vapour, 3, 60.0f, 2727.24f},
};

TEST(ReleaseRates, EveryLineAndTemperatureBand) {
  for (const RateCase& c : rate_cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.state) << " item " << c.item << " at "
                                    << c.ambient_f);
    EXPECT_NEAR(release_rate_gps(c.state, c.item, c.ambient_f), c.expected_gps, c.expected_gps * 1e-5f);
  }
}

TEST(ReleaseRates, WorkedExamples) {
  // AHF one-inch static line at 80 F: pressure term 0.336, 9.27 lb/sec.
  EXPECT_NEAR(release_rate_gps(LineState::hf_static, 1, 80), 4215.6f, 0.1f);
  // Ammonia half-inch liquid line at 40 F: pressure term 0.136.
  EXPECT_NEAR(release_rate_gps(LineState::ammonia_liquid, 1, 40), 5196.4f, 0.1f);
  // Ammonia three-inch liquid line at 68 F exactly: the last band, 300 lb/sec.
  EXPECT_NEAR(release_rate_gps(LineState::ammonia_liquid, 4, 68), 300 * 454.54f, 0.1f);
  // At 68 F (already a liquid spill) the static fits reach zero flow.
  EXPECT_EQ(release_rate_gps(LineState::hf_static, 2, 68), 0);
}

TEST(ReleaseRates, VapourFitsBelowZeroGiveNoRelease) {
  // At -20 F the half-inch fit is -0.066 lb/sec.
  for (int item : {1, 2, 3}) EXPECT_EQ(release_rate_gps(LineState::ammonia_vapour, item, -20), 0) << item;
  // The half-inch fit crosses zero at -6.8 F.
  EXPECT_EQ(release_rate_gps(LineState::ammonia_vapour, 1, -7), 0);
  EXPECT_NEAR(release_rate_gps(LineState::ammonia_vapour, 1, -6), 0.004f * 454.54f, 0.01f);
}

TEST(ReleaseRates, LineSizeMenus) {
  struct Case {
    LineState state;
    std::vector<std::string_view> names;
  };
  const Case cases[] = {
      {LineState::hf_static, {"One inch", "Two inch", "Three inch", "Four inch"}},
      {LineState::hf_transfer, {"One half inch", "One inch", "Two inch"}},
      {LineState::ammonia_liquid, {"One half inch", "One inch", "Two inch", "Three inch", "Four inch"}},
      {LineState::ammonia_vapour, {"One half inch", "One inch", "Two inch"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> names;
    for (const LineSize& size : line_sizes(c.state)) names.push_back(size.name);
    EXPECT_EQ(names, c.names);
  }
  EXPECT_THROW(release_rate_gps(LineState::hf_transfer, 4, 80), std::out_of_range);
  EXPECT_THROW(release_rate_gps(LineState::hf_static, 0, 80), std::out_of_range);
}

TEST(ReleaseRates, PoundsPerSecondToGrams) { EXPECT_FLOAT_EQ(pounds_to_grams(93), 42272.22f); }

// A rate whose grams no single holds is the arithmetic fault, from a typed rate or from a fit at an
// ambient temperature far out of range: the four-inch ammonia line's term overflows, the half-inch
// transfer line's rate.
TEST(ReleaseRates, ARateNoSingleHoldsIsTheArithmeticFault) {
  auto expect_fault = [](auto rate) {
    try {
      rate();
      ADD_FAILURE() << "a rate was given";
    } catch (const DeviceError& e) {
      EXPECT_EQ(e.number, ErrorNumber::division_by_zero);
    }
  };
  expect_fault([] { return pounds_to_grams(1.0E37f); });
  expect_fault([] { return release_rate_gps(LineState::ammonia_liquid, 5, 3.0E38f); });
  expect_fault([] { return release_rate_gps(LineState::hf_transfer, 1, 3.0E38f); });
  EXPECT_FLOAT_EQ(pounds_to_grams(7.0E35f), 7.0E35f * 454.54f);
}

}  // namespace
}  // namespace zq::projection
