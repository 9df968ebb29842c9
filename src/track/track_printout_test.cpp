/*
 * Compares the heading and closing lines with the exact bytes expected, control codes included.
 * The tests join the lines through bytes_of and compare them as one string, so a changed column,
 * colour or line order fails them.
 */
#include "track/track_printout.h"

#include <gtest/gtest.h>

namespace zq::track {
namespace {

// An empty PrintLine comes out as a bare CR LF, which is how the two empty heading lines are seen.
std::string bytes_of(const std::vector<PrintLine>& lines) {
  std::string bytes;
  for (const PrintLine& line : lines) bytes += line.bytes() + "\r\n";
  return bytes;
}

const std::string dashes(39, '-');
// The NUL is appended as a char because a C string literal would end at it.
const std::string black = std::string("\x1br") + '\0';

TEST(PlumePrinting, HeadingOfEachReleaseKind) {
  // The literal is split after \x01 because a hex escape takes in the hex digits that follow, here
  // the 06 of the date.
  const std::string date_line = std::string(59, ' ') +
                                "Date: \x1br\x01"
                                "06-15-1994\r\n";
  EXPECT_EQ(bytes_of(heading_lines(ReleaseLevel::ground, "06-15-1994")), date_line + std::string(19, ' ') +
                                                                             "\x0e\x1br\x02"
                                                                             "GROUND RELEASE\r\n\r\n\r\n" +
                                                                             std::string(19, ' ') +
                                                                             "\x0e"
                                                                             "PLUME LOCATION\r\n" +
                                                                             "  \x0e" + black + dashes +
                                                                             "\r\n");
  EXPECT_EQ(bytes_of(heading_lines(ReleaseLevel::elevated, "06-15-1994")),
            date_line + std::string(18, ' ') +
                "\x0e\x1br\x02"
                "ELEVATED RELEASE\r\n\r\n\r\n" +
                std::string(19, ' ') +
                "\x0e"
                "PLUME LOCATION\r\n" +
                "  \x0e" + black + dashes + "\r\n");
}

TEST(PlumePrinting, ClosingRuleThenTheFormFeed) {
  EXPECT_EQ(bytes_of(closing_lines()), "  \x0e" + dashes + "\r\n\x0c\r\n");
}

}  // namespace
}  // namespace zq::track
