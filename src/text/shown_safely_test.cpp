#include "text/shown_safely.h"

#include <gtest/gtest.h>

#include <string>

namespace zq {
namespace {

using namespace std::string_literals;

TEST(ShownSafely, ControlsAndBytesThatAreNotUtf8BecomeQuestionMarks) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"Riverside Works", "Riverside Works"},
      {"45.5\xC2\xB0 Plant\xE2\x80\x94\xF0\x9F\x98\x80", "45.5\xC2\xB0 Plant\xE2\x80\x94\xF0\x9F\x98\x80"},
      {"\x1B[2J", "?[2J"},
      {"a\0b"s, "a?b"},
      {"tab\there\r\n", "tab?here??"},
      {"\x7F", "?"},
      {"\xC2\x9B"
       "31m",
       "?31m"},  // CSI as UTF-8
      {"\xC2\x9D"
       "0;x\xC2\x9C",
       "?0;x?"},  // OSC ... ST
      {"\xC2\x80\xC2\x9F\xC2\xA0", "??\xC2\xA0"},
      {"\x9B"
       "2J",
       "?2J"},  // a lone C1 byte
      {"\xFF\xFE", "??"},
      {"\xC0\xAF", "??"},  // an overlong "/"
      {"\xE0\x80\xAF", "???"},
      {"\xED\xA0\x80", "???"},       // a surrogate
      {"\xF4\x90\x80\x80", "????"},  // past U+10FFFF
      {"\xE2\x82", "??"},            // cut short
      {"abc\xE2\x80\xAE"
       "fdp.exe",
       "abc?fdp.exe"},  // right-to-left override
      {"line\xE2\x80\xA8next", "line?next"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown_safely(c.text), c.shown) << c.text;
}

TEST(ShownSafely, LongTextIsCutAtItsCharacters) {
  EXPECT_EQ(shown_safely(std::string(60, 'x')), std::string(60, 'x'));
  std::string damaged_line;  // as long as a damaged line of a log may be
  damaged_line.resize(10'000'000, 'x');
  EXPECT_EQ(shown_safely(damaged_line), std::string(60, 'x') + "...");
  // Characters are counted, not bytes: a cut never splits one.
  std::string degrees;
  for (int n = 0; n < 61; ++n) degrees += "\xC2\xB0";
  EXPECT_EQ(shown_safely(degrees), degrees.substr(0, 120) + "...");
  EXPECT_EQ(shown_safely("abcdef", 3), "abc...");
  EXPECT_EQ(shown_safely(std::string(5000, '/'), path_characters), std::string(4096, '/') + "...");
}

}  // namespace
}  // namespace zq
