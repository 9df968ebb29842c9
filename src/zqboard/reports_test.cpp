#include "zqboard/reports.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/temporary_directory.h"

namespace zq::zqboard {
namespace {

// A unit ends with its form feed and the line ends right after it; what follows the last one is a
// unit of its own only when it prints anything.
TEST(BoardReports, AStreamIsCutAtItsFormFeeds) {
  EXPECT_EQ(printed_units("A\r\n\f\r\nB\r\n\fC\r\n"),
            (std::vector<std::string_view>{"A\r\n\f\r\n", "B\r\n\f", "C\r\n"}));
  EXPECT_EQ(printed_units("A\f\r\n\r\n  "), std::vector<std::string_view>{"A\f\r\n\r\n"});
  EXPECT_TRUE(printed_units("").empty());
  const std::string unit = "\x0eHEADING\r\nline\r\n\f";
  const std::vector<Report> reports =
      reports_of(unit, "20261225-195608-" + std::string(32, 'a') + ".prn", true);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].title, "EXERCISE - HEADING - run of 2026-12-25 19:56");
  EXPECT_TRUE(report_pdf(reports[0]).starts_with("%PDF-"));
}

// The run's stream file is found by its name's ending in the directory, nothing else.
TEST(BoardReports, TheRunsStreamFileIsFoundByItsId) {
  const testing::TemporaryDirectory directory("zqboard-paper");
  const std::string id(32, 'a');
  std::ofstream(directory / ("20261225-195608-" + std::string(32, 'b') + ".prn")) << "x";
  std::ofstream(directory / (id + ".prn")) << "x";  // no start before the id
  EXPECT_EQ(run_stream_file(directory.path(), id), std::nullopt);
  std::filesystem::create_directory(directory / ("20261225-195608-" + id + ".prn.d"));
  std::ofstream(directory / ("20261225-195608-" + id + ".prn")) << "x";
  EXPECT_EQ(run_stream_file(directory.path(), id), directory / ("20261225-195608-" + id + ".prn"));
  EXPECT_EQ(run_stream_file(directory / "nowhere", id), std::nullopt);
}

}  // namespace
}  // namespace zq::zqboard
