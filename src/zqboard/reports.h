#pragma once
// The paper of a run, for the board: the run's own printer stream (a file per run in the
// directory ZEPHRAX_PRINTER names), cut into its printed reports, each rendered as a PDF by
// zqprint's converter.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq::zqboard {

// The stream file of the run in the directory: the one whose name ends in "-RUN_ID.prn", found by
// listing the directory (nothing of a request is joined to the path).
std::optional<std::filesystem::path> run_stream_file(const std::filesystem::path& directory,
                                                     std::string_view run_id);

// The printed units of a stream: each up to and including the line of its form feed, and what
// is left after the last one when it holds anything.
std::vector<std::string_view> printed_units(std::string_view stream);

struct Report {
  std::string title;  // as its CUPS print job would be titled: its heading and the run's start
  std::string_view bytes;
};
// The stream of `file`, whose name says when the run started; `exercise` marks the titles.
std::vector<Report> reports_of(std::string_view stream, const std::filesystem::path& file, bool exercise);

// The report as a Letter PDF; throws std::runtime_error when it cannot be rendered.
std::string report_pdf(const Report& report);

}  // namespace zq::zqboard
