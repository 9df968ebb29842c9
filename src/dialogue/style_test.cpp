#include "dialogue/style.h"

#include <gtest/gtest.h>

#include "record/flags.h"
#include "screen/colours.h"
#include "testing/harness.h"

namespace zq {
namespace {

using testing::Harness;

// A flag is set by exactly its text: a near miss is not set.
TEST(Flags, OnlyTheExactTextSetsAFlag) {
  struct Case {
    std::string_view text;
    bool set;
  };
  for (const Case& c : {Case{"GOOD", true}, Case{"good", false}, Case{"GOOD ", false}, Case{"", false}}) {
    SharedRecord r;
    r.monitor_flag = c.text;
    EXPECT_EQ(is_colour(r), c.set) << c.text;
    EXPECT_EQ(style_of(r), c.set ? Style::colour : Style::plain) << c.text;
  }
  SharedRecord r;
  r.elevated_mode_flag = "YES";
  EXPECT_FALSE(elevated_mode(r));
  r.elevated_mode_flag = "NES";
  EXPECT_TRUE(elevated_mode(r));
  r.printer_flag = "OK";
  EXPECT_TRUE(printer_absent(r));
  r.printer_flag = "";
  EXPECT_FALSE(printer_absent(r));
}

TEST(Flags, BackCalculatedByEitherMarkAndClearedAsAMethodMenuLeavesThem) {
  SharedRecord r;
  clear_back_calculation_marks(r);
  EXPECT_EQ(r.air_sample_mark, "2");
  EXPECT_EQ(r.draeger_mark, "1");
  EXPECT_FALSE(back_calculated(r));
  r.air_sample_mark = "1";
  EXPECT_TRUE(back_calculated(r));
  clear_back_calculation_marks(r);
  r.draeger_mark = "2";
  EXPECT_TRUE(back_calculated(r));
}

constexpr PlacedText coloured[] = {{2, 3, "AB", pc::yellow}, {2, 5, "C"}, {3, 1, "D", pc::red}};

TEST(Style, TheColourStyleSetsEachTextsColourAndThePlainOneNone) {
  Harness colour;
  colour.console.set_colour(pc::brown);
  write_texts(colour.console, Style::colour, coloured);
  EXPECT_EQ(colour.cell(2, 3).foreground, pc::yellow);
  EXPECT_EQ(colour.cell(2, 5).foreground, pc::yellow);  // a text without a colour keeps the one in force
  EXPECT_EQ(colour.cell(3, 1).foreground, pc::red);

  Harness plain;
  plain.console.set_colour(pc::brown);
  write_texts(plain.console, Style::plain, coloured);
  set_colour(plain.console, Style::plain, pc::white);
  EXPECT_EQ(plain.text_at(2, 3, 3), "ABC");
  for (int column : {3, 4, 5}) EXPECT_EQ(plain.cell(2, column).foreground, pc::brown);
  EXPECT_EQ(plain.cell(3, 1).foreground, pc::brown);
  EXPECT_EQ(plain.console.screen().foreground, pc::brown);
}

}  // namespace
}  // namespace zq
