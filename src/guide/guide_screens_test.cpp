/*
 * Checks the layout of the guide pages in two ways. The first test runs each page of each topic
 * through lay_out and holds the resulting lines to the rows, columns and widths the help frame
 * leaves free. The second uses small made-up pages to show that wrapping neither loses nor
 * reorders words.
 */
#include "guide/guide_screens.h"

#include <gtest/gtest.h>

#include <set>

namespace zq::guide {
namespace {

// Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are skipped,
// so the two bytes C3 A9 count as one place.
std::size_t places(const std::string& utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

TEST(Topics, EveryPageBodyFitsItsPlaceInsideTheHelpFrame) {
  for (const Topic& topic : topics()) {
    for (std::size_t page = 0; page < topic.pages.size(); ++page) {
      SCOPED_TRACE(::testing::Message()
                   << "topic " << static_cast<char>(topic.digit) << " page " << page + 1);
      const std::vector<BodyLine> lines = lay_out(topic.pages[page]);
      ASSERT_FALSE(lines.empty());
      // A failed insert means two lines would be drawn over each other.
      std::set<int> rows;
      int paragraphs_seen = 0;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const BodyLine& line = lines[i];
        EXPECT_TRUE(rows.insert(line.row).second) << "row " << line.row << " used twice";
        EXPECT_GE(line.row, 5);
        EXPECT_LE(line.row, 19);
        EXPECT_LE(places(line.text), max_line_length) << line.text;
        // The last column is inclusive. A line at column 5 with 72 places ends at 76, but at
        // column 10 it would end at 81, so a paragraph's first line holds at most 68.
        EXPECT_LE(line.column + static_cast<int>(places(line.text)) - 1, last_body_column) << line.text;
        // A paragraph starts at column 10 after a blank row; its other lines are at column 5.
        const bool starts_paragraph = i == 0 || line.row > lines[i - 1].row + 1;
        EXPECT_EQ(line.column, starts_paragraph ? paragraph_column : body_column) << line.text;
        paragraphs_seen += starts_paragraph;
        EXPECT_NE(line.text.front(), ' ');
      }
      // Paragraphs are recognised only by the gap in rows, so a missing blank row shows up here as
      // a count too low.
      EXPECT_EQ(paragraphs_seen, static_cast<int>(topic.pages[page].paragraphs.size()));
    }
  }
}

TEST(Topics, WrappingKeepsEveryWordInOrder) {
  const PageBody body{7, {"one two three", "four"}};
  const std::vector<BodyLine> lines = lay_out(body);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].row, 7);
  EXPECT_EQ(lines[0].text, "one two three");
  // Row 8 is the blank one between the paragraphs.
  EXPECT_EQ(lines[1].row, 9);
  EXPECT_EQ(lines[1].column, paragraph_column);

  // 40 words make 269 characters, which need at least four lines of 72.
  std::string long_paragraph;
  for (int i = 0; i < 40; ++i) long_paragraph += "word" + std::to_string(i) + " ";
  long_paragraph.pop_back();
  std::string rejoined;
  // Each line owns its text, so the lines stay valid after the temporary page is gone.
  for (const BodyLine& line : lay_out({5, {long_paragraph}}))
    rejoined += (rejoined.empty() ? "" : " ") + line.text;
  EXPECT_EQ(rejoined, long_paragraph);
}

}  // namespace
}  // namespace zq::guide
