#include "record/device_fault.h"

#include <gtest/gtest.h>

#include <limits>

namespace zq {
namespace {

// A result a single holds passes unchanged, down to the smallest; beyond the largest single, or no
// number at all, is the arithmetic fault.
TEST(SingleResult, AResultNoSingleHoldsIsTheArithmeticFault) {
  constexpr float largest = std::numeric_limits<float>::max();
  for (double held : {0.0, -0.0, 42272.22, -3.0e38, double(largest), double(-largest), 1.0e-50,
                      double(std::numeric_limits<float>::denorm_min())})
    EXPECT_EQ(single_result(held), static_cast<float>(held)) << held;
  for (double beyond : {3.5e38, -3.5e38, 1.0e300, std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    try {
      single_result(beyond);
      ADD_FAILURE() << beyond << " was taken as a single";
    } catch (const DeviceError& e) {
      EXPECT_EQ(e.number, ErrorNumber::division_by_zero) << beyond;
    }
  }
}

}  // namespace
}  // namespace zq
