/*
 * Feeds short handwritten streams to read_stream and compares the resulting paper with tables of
 * cases. The tables cover where characters land, which attributes their cells carry, how skipped
 * or cut-off escape sequences are reported, and where reading stops. Positions are compared
 * through line_text, attributes directly on the cells. Each case gets a fresh reader, so no
 * ribbon, width or head position carries over from one to the next.
 */
#include "zqprint/stream_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zqprint/text_writer.h"

namespace zq::zqprint {
namespace {

std::string lines_of(int count, std::string_view line) {
  std::string bytes;
  for (int n = 0; n < count; ++n) (bytes += line) += "\r\n";
  return bytes;
}

// Every page of the paper, the one still in the printer too, as the text of its lines.
std::vector<std::vector<std::string>> page_texts(const Paper& paper) {
  std::vector<std::vector<std::string>> pages;
  for (const Page& page : paper.pages) {
    // The reference holds for this turn only: adding the next page may move the earlier ones.
    std::vector<std::string>& lines = pages.emplace_back();
    for (const Line& line : page.lines) lines.push_back(line_text(line));
  }
  return pages;
}

// A page holds lines only down to the last one a character was put on. That is why a closing CR LF
// adds no empty string to the expected pages, while blank lines above a printed one do appear.
TEST(StreamReader, WhereThePrintGoes) {
  struct Case {
    std::string name, bytes;
    std::vector<std::vector<std::string>> pages;
  };
  // Parentheses matter: braces would make a string of two characters, the one with code 80 and an
  // x.
  const std::string eighty(80, 'x');
  // Literals are split after a hex escape when the next letter is a hex digit, as "\x0eA" would be
  // read as one escape. After 66 line ends the head is past the page, but the page is ejected only
  // by the next character, line feed or form feed; so the 67th line opens page two, and a form
  // feed there ejects just once. Forty double-width characters end at column 80; the next needs
  // two more and wraps, still wide.
  const Case cases[] = {
      {"CR LF ends a line", "AB\r\nC", {{"AB", "C"}}},
      {"a line feed alone starts at the left too", "AB\nC", {{"AB", "C"}}},
      {"empty lines stay", "\r\n\r\nC\r\n", {{"", "", "C"}}},
      {"a form feed starts a page; its line end is a line on the next",
       "A\r\n\f\r\nB\r\n",
       {{"A"}, {"", "B"}}},
      {"the 67th line goes on a new page", lines_of(67, "L"), {std::vector<std::string>(66, "L"), {"L"}}},
      {"a form feed after the 66th line ejects no blank page",
       lines_of(66, "L") + "\f",
       {std::vector<std::string>(66, "L"), {}}},
      {"80 characters fill a line", eighty + "\r\n" + "B", {{eighty, "B"}}},
      {"the 81st goes on the next line", eighty + "yz", {{eighty, "yz"}}},
      {"a tab goes to the next multiple of 8", "\tA\tB", {{"        A       B"}}},
      {"double width takes two columns, up to the end of the line",
       "\x0e"
       "ABC\r\nD",
       {{"ABC", "D"}}},
      {"41 double-width characters do not fit in 80 columns",
       "\x0e" + std::string(41, 'W'),
       {{std::string(40, 'W'), "W"}}},
      {"CR prints over the line", "ABC\rX", {{"XBC"}}},
      {"a space printed over a character leaves it", "ABC\r  D", {{"ABD"}}},
      {"a character over half of a double-width one replaces it",
       "\x0e"
       "A\x14\rB",
       {{"B"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Paper paper = read_stream(c.bytes);
    EXPECT_FALSE(paper.error);
    EXPECT_EQ(page_texts(paper), c.pages);
  }
}

TEST(StreamReader, ColourWidthAndHeightOfEachCharacter) {
  struct Case {
    std::string name, bytes;
    int line, column;
    // Compared as a whole: code, ribbon, double width, covered by the left neighbour, superscript.
    // Flags left out mean a plain single-width character.
    Cell cell;
  };
  // Line and column count from 0, so the second double-width letter sits in column 2 and its
  // covered half in column 3. The NUL parameter is added as a string of its own, because a string
  // made from a literal ends at the first NUL. A colour digit is reduced by '0', so '2' and byte 2
  // choose the same ribbon.
  const Case cases[] = {
      {"black to begin with", "A", 0, 0, {'A', 0}},
      {"ESC r 1 magenta",
       "\x1br\x01"
       "A",
       0,
       0,
       {'A', 1}},
      {"ESC r 5 orange",
       "\x1br\x05"
       "A",
       0,
       0,
       {'A', 5}},
      {"the colour as a digit", "\x1br2A", 0, 0, {'A', 2}},
      {"the colour stays over line ends",
       "\x1br\x02"
       "A\r\nB",
       1,
       0,
       {'B', 2}},
      {"ESC r 0 is black again",
       "\x1br\x02"
       "A\x1br" +
           std::string(1, '\0') + "B",
       0,
       1,
       {'B', 0}},
      {"an unused colour code keeps the colour",
       "\x1br\x01\x1br\x03"
       "A",
       0,
       0,
       {'A', 1}},
      {"code page 437 box drawing", "\xc4\xb3", 0, 1, {0xb3, 0}},
      {"SO: double width",
       "\x0e"
       "AB",
       0,
       2,
       {'B', 0, true}},
      {"the right half is covered",
       "\x0e"
       "AB",
       0,
       3,
       {' ', 0, false, true}},
      {"tab columns before SO stay single",
       "  \x0e"
       "A",
       0,
       2,
       {'A', 0, true}},
      {"the line end ends double width",
       "\x0e"
       "A\r\nB",
       1,
       0,
       {'B', 0}},
      {"DC4 ends double width",
       "\x0e"
       "A\x14"
       "B",
       0,
       2,
       {'B', 0}},
      {"ESC S 0 superscript", "\x1bS0o\x1bTF", 0, 0, {'o', 0, false, false, true}},
      {"ESC T ends it", "\x1bS0o\x1bTF", 0, 1, {'F', 0}},
      {"ESC @ resets colour and superscript", "\x1br\x01\x1bS0\x1b@A", 0, 0, {'A', 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Paper paper = read_stream(c.bytes);
    ASSERT_FALSE(paper.error);
    // Lines exist only as far down as something was printed, so this guards the index below.
    ASSERT_GT(paper.pages[0].lines.size(), static_cast<std::size_t>(c.line));
    EXPECT_EQ(paper.pages[0].lines[c.line][c.column], c.cell);
  }
}

TEST(StreamReader, UnknownEscapesAreSkippedAndCounted) {
  struct Case {
    std::string name, bytes;
    StreamEnd end;
    std::string printed;
    int skipped;
    std::size_t first_skipped, held_back;
  };
  // Offsets point at the ESC itself. In "AB", ESC, "r" the parameter is missing: a complete stream
  // counts one skipped sequence at offset 2, while a growing one holds back the 2 bytes from the
  // ESC on and counts nothing, so the next read can take them up again.
  const Case cases[] = {
      {"bold on and off",
       "\x1b"
       "EA\x1b"
       "F",
       StreamEnd::complete, "A", 2, 0, 0},
      {"the parameter of a known command is skipped with it",
       "A\x1bW\x01"
       "B",
       StreamEnd::complete, "AB", 1, 1, 0},
      {"an unused ribbon colour",
       "\x1br\x07"
       "A",
       StreamEnd::complete, "A", 1, 0, 0},
      {"subscript is not used", "\x1bS1A", StreamEnd::complete, "A", 1, 0, 0},
      {"a stream that ends inside a sequence", "AB\x1br", StreamEnd::complete, "AB", 1, 2, 0},
      {"while it may grow, that sequence waits", "AB\x1br", StreamEnd::may_grow, "AB", 0, 0, 2},
      {"a lone ESC at the end waits too", "AB\x1b", StreamEnd::may_grow, "AB", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Paper paper = read_stream(c.bytes, c.end);
    EXPECT_FALSE(paper.error);
    ASSERT_FALSE(paper.pages[0].lines.empty());
    EXPECT_EQ(line_text(paper.pages[0].lines[0]), c.printed);
    EXPECT_EQ(paper.skipped_escapes, c.skipped);
    // The reader sets the offset at the first skip, so it tells nothing while the count is 0.
    if (c.skipped > 0) {
      EXPECT_EQ(paper.first_skipped_offset, c.first_skipped);
    }
    EXPECT_EQ(paper.held_back, c.held_back);
  }
}

TEST(StreamReader, StopsAtAByteItDoesNotUnderstand) {
  struct Case {
    std::string name, bytes;
    std::size_t offset;
    uint8_t byte;
  };
  // The offset counts every byte before the bad one, line ends and escape sequences included:
  // after ESC E it is 2. The NUL case gives its length of 3, without which the string would end
  // after the A.
  const Case cases[] = {
      {"a control code no printer stream of the system holds", "AB\r\n\x01", 4, 0x01},
      {"NUL", std::string("A\0B", 3), 1, 0x00},
      {"DEL", "A\x7f", 1, 0x7f},
      {"a gzip file", "\x1f\x8b\x08", 0, 0x1f},
      {"after a skipped escape sequence",
       "\x1b"
       "E\x02",
       2, 0x02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Paper paper = read_stream(c.bytes);
    // The error is dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(paper.error);
    EXPECT_EQ(paper.error->offset, c.offset);
    EXPECT_EQ(paper.error->byte, c.byte);
  }
}

}  // namespace
}  // namespace zq::zqprint
