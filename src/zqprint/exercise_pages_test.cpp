// An exercise's paper, as the printer stream carries it and as zqprint's pages show it: the
// mark on the first and the last line of every page, whether a form feed or the lines end it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/printer/printer_device.h"
#include "testing/file_contents.h"
#include "testing/temporary_directory.h"
#include "zqprint/stream_reader.h"
#include "zqprint/text_writer.h"

namespace zq::zqprint {
namespace {

namespace fs = std::filesystem;

const std::string mark = "                           EXERCISE EXERCISE EXERCISE";

class ExercisePages : public ::testing::Test {
 protected:
  // The text pages of what was printed, 66 lines each.
  std::vector<std::vector<std::string>> pages() const {
    const std::vector<std::string> lines = text_lines(read_stream(testing::file_contents(file)));
    std::vector<std::vector<std::string>> pages;
    for (std::size_t at = 0; at < lines.size(); at += 66)
      pages.emplace_back(lines.begin() + at, lines.begin() + std::min(at + 66, lines.size()));
    return pages;
  }

  const testing::TemporaryDirectory directory{"zq-exercise"};
  const fs::path file = directory / "printer.prn";
};

TEST_F(ExercisePages, EveryPageIsMarkedAtItsTopAndBottom) {
  PrinterDevice printer(file);
  printer.mark_exercise();
  printer.print_line(PrintLine().text("REPORT ONE"));
  printer.print_line(PrintLine().wide().text("WIDE"));
  printer.print_line(PrintLine().form_feed());  // a report's end
  printer.print_line(PrintLine().form_feed());  // a form feed on an empty page marks nothing
  for (int n = 1; n <= 70; ++n) printer.print_line(PrintLine().text("line " + std::to_string(n)));
  printer.print_line(PrintLine().text("last").form_feed());
  printer.print_line(PrintLine().text("left at the end"));
  printer.finish_page();
  printer.finish_page();  // nothing more: the page is out

  const auto paper = pages();
  ASSERT_EQ(paper.size(), 5u);
  for (std::size_t p = 0; p < paper.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    ASSERT_EQ(paper[p].size(), 66u);
    if (p == 1) {  // the page the second form feed ejected empty
      EXPECT_EQ(paper[p], std::vector<std::string>(66, ""));
      continue;
    }
    EXPECT_EQ(paper[p].front(), mark);
    EXPECT_EQ(paper[p].back(), mark);
  }
  EXPECT_EQ(paper[0][1], "REPORT ONE");
  EXPECT_EQ(paper[0][2], "WIDE");
  EXPECT_EQ(paper[0][3], "");
  // 64 lines between the marks; the rest and the line before the form feed on the next page.
  EXPECT_EQ(paper[2][1], "line 1");
  EXPECT_EQ(paper[2][64], "line 64");
  EXPECT_EQ(paper[3][1], "line 65");
  EXPECT_EQ(paper[3][6], "line 70");
  EXPECT_EQ(paper[3][7], "last");
  EXPECT_EQ(paper[4][1], "left at the end");
}

TEST_F(ExercisePages, AnEventsPaperIsUnmarked) {
  PrinterDevice printer(file);
  printer.print_line(PrintLine().text("REPORT"));
  printer.print_line(PrintLine().form_feed());
  printer.finish_page();
  EXPECT_EQ(testing::file_contents(file), "REPORT\r\n\f\r\n");
}

// The PDF pages as a PDF reader's text extraction shows them.
TEST_F(ExercisePages, ThePdfPagesShowTheMark) {
  PrinterDevice printer(file);
  printer.mark_exercise();
  for (int n = 1; n <= 80; ++n) printer.print_line(PrintLine().text("row " + std::to_string(n)));
  printer.finish_page();
  const fs::path pdf = directory / "out.pdf", text = directory / "out.txt";
  const std::string command = std::string(ZQPRINT_COMMAND) + " --pdf " + pdf.string() + " " + file.string() +
                              " && pdftotext -layout " + pdf.string() + " " + text.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::istringstream pages(testing::file_contents(text));
  int count = 0;
  for (std::string page; std::getline(pages, page, '\f');) {
    if (page.find_first_not_of(" \n") == std::string::npos) continue;
    ++count;
    std::istringstream lines(page);
    std::vector<std::string> inked;
    for (std::string line; std::getline(lines, line);)
      if (line.find_first_not_of(' ') != std::string::npos) inked.push_back(line);
    ASSERT_GE(inked.size(), 3u);
    EXPECT_NE(inked.front().find("EXERCISE EXERCISE EXERCISE"), std::string::npos) << page;
    EXPECT_NE(inked.back().find("EXERCISE EXERCISE EXERCISE"), std::string::npos) << page;
  }
  EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace zq::zqprint
