// What the files can carry: UTF-8 only, checked strictly, and no character XML 1.0 forbids in the
// XML files; each refusal names the text's setting or its log key and line.
#include "zqmap/writable_text.h"

#include <gtest/gtest.h>

#include "testing/assessment_lines.h"

namespace zq::zqmap {
namespace {

TEST(WritableText, Utf8AndTheCharactersOfXml) {
  const struct {
    const char* what;
    std::string text;
    const char* json;  // the reason, or "" where it is written
    const char* xml;
  } cases[] = {
      {"markup and quotes", "<Works> & \"Co\" 'x'", "", ""},
      {"tab, line feed, carriage return", "a\tb\nc\rd", "", ""},
      {"accents, a C1 control, an astral character", "Usine \xC3\xA9 \xC2\x85 \xF0\x9F\x8F\xAD", "", ""},
      {"the last character there is", "\xF4\x8F\xBF\xBF", "", ""},
      {"a bell", "Works\a", "", "holds U+0007, a character XML cannot carry"},
      {"NUL", std::string("a\0b", 3), "", "holds U+0000, a character XML cannot carry"},
      {"escape", "\x1b[2J", "", "holds U+001B, a character XML cannot carry"},
      {"U+FFFE", "\xEF\xBF\xBE", "", "holds U+FFFE, a character XML cannot carry"},
      {"Latin-1", "Usine \xE9tal", "is not UTF-8 text (byte 0xe9 at 7)",
       "is not UTF-8 text (byte 0xe9 at 7)"},
      {"a stray continuation byte", "a\x80", "is not UTF-8 text (byte 0x80 at 2)",
       "is not UTF-8 text (byte 0x80 at 2)"},
      {"cut short at the end", "ab\xE2\x82", "is not UTF-8 text (byte 0xe2 at 3)",
       "is not UTF-8 text (byte 0xe2 at 3)"},
      {"an overlong slash", "\xC0\xAF", "is not UTF-8 text (byte 0xc0 at 1)",
       "is not UTF-8 text (byte 0xc0 at 1)"},
      {"an overlong three bytes", "\xE0\x80\xAF", "is not UTF-8 text (byte 0xe0 at 1)",
       "is not UTF-8 text (byte 0xe0 at 1)"},
      {"a surrogate", "\xED\xA0\x80", "is not UTF-8 text (byte 0xed at 1)",
       "is not UTF-8 text (byte 0xed at 1)"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "is not UTF-8 text (byte 0xf4 at 1)",
       "is not UTF-8 text (byte 0xf4 at 1)"},
      {"0xFF", "\xFF", "is not UTF-8 text (byte 0xff at 1)", "is not UTF-8 text (byte 0xff at 1)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unwritable(c.text, TextFormat::json).value_or(""), c.json) << c.what;
    EXPECT_EQ(unwritable(c.text, TextFormat::xml).value_or(""), c.xml) << c.what;
  }
}

TEST(WritableText, RefusalNamesWhereTheTextCameFrom) {
  Assessment a = read_assessment(testing::mixed_actions_line(), 4);
  const Site site{39.74, -75.53, "Works"};
  EXPECT_NO_THROW(require_writable(site, a, TextFormat::xml));

  using Origin = std::pair<std::string, int>;
  const auto origin = [&](const Site& s, const Assessment& changed) -> Origin {
    try {
      require_writable(s, changed, TextFormat::xml);
    } catch (const UnwritableText& e) {
      return {e.origin.name, e.origin.log_line};
    }
    return {"", -1};
  };
  const Site control{0, 0, "W\x01"};
  EXPECT_EQ(origin(control, a), Origin("site.name", 0));
  Assessment accident = a;
  accident.accident = "Break\x02";
  EXPECT_EQ(origin(site, accident), Origin("source.accident", 4));
  Assessment action = a;
  action.results[3].action = "None\x7f\x1f";
  EXPECT_EQ(origin(site, action), Origin("results[3].action", 4));
  Assessment time = a;
  time.machine_time = "2026-12-25 19:58:36";
  EXPECT_EQ(origin(site, time), Origin("machine_time", 4));
  time.machine_time = "";  // a log from before the machine time was kept
  EXPECT_EQ(origin(site, time), Origin("", -1));
}

}  // namespace
}  // namespace zq::zqmap
