#include "dispersion/stability.h"

#include <gtest/gtest.h>

#include "record/device_fault.h"

namespace zq::dispersion {
namespace {

constexpr int A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6;

struct ClassCase {
  float value;
  int expected;
};

TEST(StabilityClassTexts, AreTwentyOneCharactersAndReadBackAsTheirOwnClass) {
  for (const auto* texts : {&class_texts, &delta_t_10m_class_texts}) {
    for (int i = 0; i < class_count; ++i) {
      const auto text = texts->at(i);
      EXPECT_EQ(text.size(), 21u) << text;
      EXPECT_EQ(class_of(text), (StabilityClass{static_cast<char>('A' + i), i})) << text;
    }
  }
}

TEST(StabilityClassTexts, OnlyTheCTextsDiffer) {
  EXPECT_EQ(class_texts[C], "  C/SLIGHTLY UNSTABLE");
  EXPECT_EQ(delta_t_10m_class_texts[C], "   C/SLIGHTY UNSTABLE");
  for (int i : {A, B, D, E, F, G}) EXPECT_EQ(class_texts[i], delta_t_10m_class_texts[i]);
  EXPECT_EQ(class_texts[D], "            D/NEUTRAL");
}

TEST(StabilityClassOf, GoesByTheFirstNonBlankCharacter) {
  EXPECT_EQ(class_index("G"), G);
  EXPECT_EQ(class_index("   Ftext"), F);
  EXPECT_EQ(class_index_of_letter('d'), D);
  EXPECT_EQ(class_index_of_letter('A'), A);
  EXPECT_EQ(class_index_of_letter('H'), std::nullopt);
  EXPECT_EQ(class_index_of_letter('@'), std::nullopt);
  EXPECT_EQ(class_index_of_letter('1'), std::nullopt);
}

TEST(StabilityClassOf, ATextWithoutAClassLetterIsASubscriptError) {
  for (const char* text : {"", "     ", "  H/UNKNOWN", " 1"}) {
    try {
      class_of(text);
      ADD_FAILURE() << '"' << text << '"';
    } catch (const DeviceError& e) {
      EXPECT_EQ(e.number, ErrorNumber::subscript_out_of_range);
    }
  }
}

TEST(StabilityByDeltaT, TwentyMetreDifferenceBoundariesGoToTheMoreUnstableClass) {
  const ClassCase cases[] = {
      {-6.0f, A},  {-0.28f, A}, {-0.27f, B}, {-0.25f, B}, {-0.24f, C}, {-0.22f, C}, {-0.21f, D},
      {-0.07f, D}, {-0.06f, E}, {0.22f, E},  {0.23f, F},  {0.59f, F},  {0.6f, G},   {10.0f, G},
  };
  for (const auto& c : cases) EXPECT_EQ(class_from_delta_t_20m(c.value), c.expected) << c.value;
}

TEST(StabilityByDeltaT, TenMetreDifferenceBoundariesGoToTheMoreUnstableClass) {
  const ClassCase cases[] = {
      {-4.0f, A},  {-0.13f, A}, {-0.12f, B}, {-0.11f, B}, {-0.1f, C}, {-0.09f, C}, {-0.08f, D},
      {-0.03f, D}, {-0.02f, E}, {0.09f, E},  {0.1f, F},   {0.26f, F}, {0.27f, G},  {5.0f, G},
  };
  for (const auto& c : cases) EXPECT_EQ(class_from_delta_t_10m(c.value), c.expected) << c.value;
}

TEST(StabilityBySigmaTheta, BoundariesGoToTheMoreUnstableClass) {
  const ClassCase cases[] = {
      {32.0f, A}, {22.5f, A}, {22.4f, B}, {17.5f, B}, {17.4f, C}, {12.5f, C}, {12.4f, D},
      {7.5f, D},  {7.4f, E},  {3.8f, E},  {3.7f, F},  {2.1f, F},  {2.0f, G},  {0.0f, G},
  };
  for (const auto& c : cases) EXPECT_EQ(class_from_sigma_theta(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace zq::dispersion
