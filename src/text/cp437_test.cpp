#include "text/cp437.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(Cp437, GlyphsOfSampleCodes) {
  const struct {
    uint8_t code;
    char32_t glyph;
  } cases[] = {{0, U' '},   {1, U'☺'},   {3, U'♥'},   {31, U'▼'},      {32, U' '},  {65, U'A'},
               {126, U'~'}, {127, U'⌂'}, {128, U'Ç'}, {158, U'₧'},     {171, U'½'}, {172, U'¼'},
               {179, U'│'}, {191, U'┐'}, {192, U'└'}, {196, U'─'},     {217, U'┘'}, {218, U'┌'},
               {224, U'α'}, {248, U'°'}, {253, U'²'}, {255, U'\u00A0'}};
  for (const auto& c : cases) EXPECT_EQ(cp437_glyph(c.code), c.glyph) << int(c.code);
}

// Every code but 0 (shown as a blank) has its own glyph, so a shifted or duplicated table entry shows up
// here.
TEST(Cp437, EveryGlyphMapsBackToItsCode) {
  for (int code = 1; code < 256; ++code)
    EXPECT_EQ(cp437_from_unicode(cp437_glyph(static_cast<uint8_t>(code))), code) << code;
}

TEST(Cp437, BoxAndDegreeTextsRoundTrip) {
  const struct {
    std::string_view utf8;
    std::string_view cp437;
  } cases[] = {{"┌──┐│└┘", "\xDA\xC4\xC4\xBF\xB3\xC0\xD9"},
               {"22.5\u00B0F",
                "22.5\xF8"
                "F"},
               {"½ ¼ ±", "\xAB \xAC \xF1"},
               {"Plain ASCII.", "Plain ASCII."}};
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_to_cp437(c.utf8), c.cp437) << c.utf8;
    EXPECT_EQ(cp437_to_utf8(c.cp437), c.utf8) << c.utf8;
  }
}

TEST(Cp437, MalformedAndUnmappableBecomeQuestionMarks) {
  const struct {
    std::string_view utf8;
    std::string_view cp437;
  } cases[] = {{"\x80", "?"},    // stray continuation byte
               {"A\xC3", "A?"},  // cut short at the end
               {"\xE2\x94"
                "A",
                "?A"},                        // cut short before a new character
               {"\xC0\xAF", "??"},            // overlong form of "/"
               {"\xED\xA0\x80", "???"},       // surrogate half
               {"\xF5\x80\x80\x80", "????"},  // beyond U+10FFFF
               {"\xFF"
                "x",
                "?x"},
               {"5 \u20AC", "5 ?"},     // euro sign: not in the set
               {"\U0001F600!", "?!"}};  // a valid four-byte character is one unknown
  for (const auto& c : cases) EXPECT_EQ(utf8_to_cp437(c.utf8), c.cp437) << testing::PrintToString(c.utf8);
}

TEST(Cp437, CodeZeroShowsAsBlank) { EXPECT_EQ(cp437_to_utf8(std::string_view("\0A", 2)), " A"); }

TEST(Cp437, AppendUtf8EncodesEachLength) {
  std::string out;
  for (char32_t ch : {U'A', U'°', U'─', U'\U0001F600'}) append_utf8(out, ch);
  EXPECT_EQ(out, "A\u00B0\u2500\U0001F600");
}

}  // namespace
}  // namespace zq
