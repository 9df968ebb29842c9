/*
 * Checks the bytes a print line builds up and the column it counts beside them, without a printer.
 */
#include "dialogue/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dialogue/device_error.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(PrintLine, ControlsTakeNoPlaceAndTabCountsPrintedCharacters) {
  PrintLine line;
  // The column is 3 after AB and 4 after C, tab(10) adds six spaces, and X, o and F bring it to
  // 13, so tab(5) adds nothing.
  line.text("AB").colour(2).text("C").colour(0).tab(10).wide().text("X").degree().text("F").tab(5);
  using namespace std::string_literals;
  // The s suffix keeps the zero byte of colour(0), where a plain literal would end.
  EXPECT_EQ(line.bytes(),
            "AB\x1br\x02"
            "C\x1br\x00"s +
                "      \x0eX\x1bS0o\x1bT"
                "F");
  EXPECT_EQ(line.column(), 13);
  EXPECT_EQ(PrintLine()
                .tab(1)
                .tab(3)
                .control("\x1b"
                         "E")
                .tab(3)
                .bytes(),
            "  \x1b"
            "E");
}

TEST(PrintLine, TextIsSentAsCodePage437) {
  PrintLine line;
  line.text("┌─┐ 62°F");
  EXPECT_EQ(line.bytes(),
            "\xDA\xC4\xBF 62\xF8"
            "F");
  // Eight characters from column 1 give 9: the column counts code page bytes, not UTF-8 bytes.
  EXPECT_EQ(line.column(), 9);
  // A control code inside a text (from a damaged record, say) never reaches the printer as one.
  EXPECT_EQ(PrintLine()
                .text("A\x1b"
                      "B\x0c\x7f☺")
                .bytes(),
            "A?B???");
}

}  // namespace
}  // namespace zq
