#include "zqboard/reports.h"

#include "platform/printer/cups/job_title.h"
#include "zqprint/pdf_writer.h"
#include "zqprint/stream_reader.h"

namespace zq::zqboard {

std::optional<std::filesystem::path> run_stream_file(const std::filesystem::path& directory,
                                                     std::string_view run_id) {
  const std::string ending = "-" + std::string(run_id) + ".prn";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > ending.size() && name.ends_with(ending) && entry.is_regular_file(error))
      return entry.path();
  }
  return std::nullopt;
}

std::vector<std::string_view> printed_units(std::string_view stream) {
  constexpr char form_feed = '\f';
  std::vector<std::string_view> units;
  while (!stream.empty()) {
    std::size_t end = stream.find(form_feed);
    if (end == std::string_view::npos) {
      if (stream.find_first_not_of(" \r\n") != std::string_view::npos) units.push_back(stream);
      break;
    }
    ++end;
    while (end < stream.size() && (stream[end] == '\r' || stream[end] == '\n')) ++end;
    units.push_back(stream.substr(0, end));
    stream.remove_prefix(end);
  }
  return units;
}

namespace {

// "2026-12-25 19:56" of "20261225-195608-ID.prn", as the run's CUPS jobs give its time.
std::string run_start_of(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  if (name.size() < 15 || name[8] != '-') return "";
  return name.substr(0, 4) + "-" + name.substr(4, 2) + "-" + name.substr(6, 2) + " " + name.substr(9, 2) +
         ":" + name.substr(11, 2);
}

}  // namespace

std::vector<Report> reports_of(std::string_view stream, const std::filesystem::path& file, bool exercise) {
  const std::string run_start = run_start_of(file);
  std::vector<Report> reports;
  for (const std::string_view unit : printed_units(stream))
    reports.push_back({cups_job_title(unit, run_start, exercise), unit});
  return reports;
}

std::string report_pdf(const Report& report) {
  const zqprint::Paper paper = zqprint::read_stream(report.bytes);
  return zqprint::pdf_document(paper.printed_pages(), zqprint::SheetSize::letter, report.title);
}

}  // namespace zq::zqboard
