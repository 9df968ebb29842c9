/*
 * Checks the text made from streams read by read_stream: whole golden reports line by line, then
 * small streams for character forms, page filling and unfinished lines. The helper joins reader
 * and writer, so a failure here can come from either.
 */
#include "zqprint/text_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/golden_reports.h"
#include "zqprint/stream_reader.h"

namespace zq::zqprint {
namespace {

// The two settings are separate: `end` tells the reader what to do with a cut-off escape sequence,
// `extent` tells the writer which lines to show.
std::vector<std::string> text_of(std::string_view bytes, StreamEnd end = StreamEnd::complete,
                                 TextExtent extent = TextExtent::everything) {
  return text_lines(read_stream(bytes, end), extent);
}

TEST(TextWriter, TheProgramsReportsLineByLine) {
  for (const golden::Report& report : golden::reports) {
    SCOPED_TRACE(report.name);
    const std::vector<std::string> expected = golden::expected_text(report.name);
    // Each expected text is a single full page.
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(page_lines));
    const Paper paper = read_stream(report.print());
    ASSERT_FALSE(paper.error);
    EXPECT_EQ(paper.skipped_escapes, 0);
    const std::vector<std::string> text = text_lines(paper);
    ASSERT_EQ(text.size(), expected.size());
    for (std::size_t line = 0; line < text.size(); ++line)
      EXPECT_EQ(text[line], expected[line]) << "line " << line + 1;
  }
}

TEST(TextWriter, CharactersOfCodePage437AndSuperscripts) {
  EXPECT_EQ(text_of("\xda\xc4\xbf \xab\xac \xf8"), std::vector<std::string>{"┌─┐ ½¼ °"});
  // ESC S takes one parameter, so in "S02" the 0 switches superscript on and the 2 is the
  // character raised. The letter a has no raised form here and stays as it is.
  EXPECT_EQ(text_of("62 \x1bS0o\x1bTF, x\x1bS02\x1bT, \x1bS0a\x1bT"),
            std::vector<std::string>{"62 °F, x², a"});
  EXPECT_EQ(text_of("  \x0e"
                    "WIDE"),
            std::vector<std::string>{"  WIDE"});
}

TEST(TextWriter, EjectedPagesAreFilledToTheirLength) {
  const std::vector<std::string> text = text_of("A\r\n\f\r\nB\r\n\r\n");
  // The ejected page gives 66 lines; the next gives an empty one and "B", and its last blank line
  // is left out.
  ASSERT_EQ(text.size(), static_cast<std::size_t>(page_lines) + 2);
  EXPECT_EQ(text[0], "A");
  EXPECT_EQ(text[page_lines - 1], "");
  EXPECT_EQ(text[page_lines + 1], "B");  // the form feed's line end is the first line of the next page
  EXPECT_TRUE(text_of("").empty());
  EXPECT_TRUE(text_of("\r\n\r\n").empty());  // nothing printed yet
}

// While the paper is being printed only what the head has left behind is shown, so that nothing
// shown has to be taken back.
TEST(TextWriter, FinishedLinesOnly) {
  struct Case {
    std::string name, bytes;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"a line is shown once it ends", "A\r\nB", {"A"}},
      {"a line printed over is not finished", "A\r\nB\rC", {"A"}},
      {"empty lines wait for the next printed one", "A\r\n\r\n\r\n", {"A"}},
      {"and come with it", "A\r\n\r\nB\r\n", {"A", "", "B"}},
      {"a line that runs over the right edge is finished", std::string(81, 'x'), {std::string(80, 'x')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text_of(c.bytes, StreamEnd::may_grow, TextExtent::finished_lines), c.shown);
  }
  // An ejected page is shown whole, filled up with empty lines, even when only finished lines are
  // asked for.
  const std::vector<std::string> ejected =
      text_of("A\r\n\f", StreamEnd::may_grow, TextExtent::finished_lines);
  EXPECT_EQ(ejected.size(), static_cast<std::size_t>(page_lines));
}

}  // namespace
}  // namespace zq::zqprint
