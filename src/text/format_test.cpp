#include "text/format.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace zq {
namespace {

TEST(NumberText, ShowsSignDigitsAndExponentForm) {
  const struct {
    float v;
    std::string_view text;
  } cases[] = {
      {62, " 62"},
      {22.5f, " 22.5"},
      {0, " 0"},
      {-3.5f, "-3.5"},
      {0.447f * 4, " 1.788"},  // the float product is 1.78799999...
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {1.0f / 3, " .3333333"},
      {2.0f / 3, " .6666667"},
      {123456.7f, " 123456.7"},
      {9999999, " 9999999"},
      {1e7f, " 1E+07"},
      {12345678, " 1.234568E+07"},
      {-1e10f, "-1E+10"},
      {0.01f, " .01"},  // just below .01 in binary, but .01 in seven digits
      {1.5e-20f, " 1.5E-20"},
      {FLT_MAX, " 3.402823E+38"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.v), c.text) << c.v;
  EXPECT_EQ(number_item(62), " 62 ");
}

// Unscaled while seven digit places hold the seven significant digits; both sides of each boundary.
TEST(NumberText, SwitchesToTheExponentFormWhereSevenPlacesNoLongerHoldTheDigits) {
  const struct {
    float v;
    std::string_view text;
  } cases[] = {
      {0.005f, " .005"},         {-0.001f, "-.001"},
      {0.0099f, " .0099"},       {0.0001f, " .0001"},
      {0.000085f, " .000085"},   {-0.00025f, "-.00025"},
      {0.000001f, " .000001"},   {1e-7f, " .0000001"},
      {1e-8f, " 1E-08"},         {1.234e-5f, " 1.234E-05"},  // eight places unscaled
      {1.23e-5f, " .0000123"},   {1.234567e-5f, " 1.234567E-05"},
      {0.1234567f, " .1234567"}, {0.01234567f, " 1.234567E-02"},
      {9999999, " 9999999"},     {1e7f, " 1E+07"},
      {-9999999, "-9999999"},    {-1e7f, "-1E+07"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.v), c.text) << c.v;
}

TEST(FormatUsing, RoundsSevenDigitsAndOverflows) {
  const struct {
    float v;
    std::string_view pattern;
    std::string_view text;
  } cases[] = {
      // Decimal halves of the shown digits round away from zero, whatever the binary value.
      {1.015f, "##.##", " 1.02"},
      {2.675f, "##.##", " 2.68"},
      {1.005f, "##.##", " 1.01"},
      {0.015f, "##.##", " 0.02"},
      {0.283f, "##.##", " 0.28"},
      {0.05f, "##.# ", " 0.1 "},
      {3.14159f, "##.##", " 3.14"},
      {-3.14159f, "##.##", "-3.14"},
      {0, "##.##", " 0.00"},
      {-9.99f, "##.##", "-9.99"},
      // A carry widens the number; past the positions it goes to the "%" form.
      {9.995f, "##.##", "10.00"},
      {99.995f, "##.##", "%100.00"},
      {123.4f, "##.##", "%123.40"},
      {-10.5f, "##.##", "%-10.50"},
      {9.95f, "##.# ", "10.0 "},
      {99.95f, "##.# ", "%100.0 "},
      {22.5f, "##.# ", "22.5 "},
      // A negative value that rounds to zero keeps its sign.
      {-0.001f, "##.##", "-0.00"},
      {-0.04f, "##.# ", "-0.0 "},
      {-0.4f, "##", "-0"},
      {5, "##", " 5"},
      {2.5f, "##", " 3"},
      {-2.5f, "##", "-3"},
      {0.4f, "##", " 0"},
      {-5, "##", "-5"},
      {-12, "##", "%-12"},
      {123, "##", "%123"},
      // Exponent form: the sign position, then the digits fill the positions before the point.
      {9.999f, "##.##^^^^", " 1.00E+01"},
      {99.995f, "##.##^^^^", " 1.00E+02"},
      {5502.7f, "##.##^^^^", " 5.50E+03"},
      {123.456f, "##.##^^^^", " 1.23E+02"},
      {0.000123f, "##.##^^^^", " 1.23E-04"},
      {-5, "##.##^^^^", "-5.00E+00"},
      {0, "##.##^^^^", " 0.00E+00"},
      {1.0e-5f, "##.##^^^^", " 1.00E-05"},
      {FLT_MAX, "##.##^^^^", " 3.40E+38"},
      {5.5e-3f, "##.##^^^^ ", " 5.50E-03 "},
      {1, "##.##^^^^  ", " 1.00E+00  "},
      {123.456f, "###.##^^^^", " 12.35E+01"},
      {-123.456f, "###.##^^^^  ", "-12.35E+01  "},
      {0, "###.##^^^^  ", "  0.00E+00  "},
      {999.996f, "###.##^^^^  ", " 10.00E+02  "},
  };
  for (const auto& c : cases) EXPECT_EQ(format_using(c.pattern, c.v), c.text) << c.v << " " << c.pattern;
}

}  // namespace
}  // namespace zq
