// The assessment log's reader on any log: it never crashes; the lines read forward from the start
// are the lines read back from the end; and each line it accepts as an assessment is one its
// writer writes back, read again to the same line, so that nothing read is half understood
// (an older version's line aside: its run's keys are not written today).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "log/assessment_line.h"
#include "log/log_reader.h"
#include "platform/files/regular_file.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

struct Line {
  long number;
  std::uint64_t offset;
  std::string text;
  bool too_long;
};

template <class Lines>
std::vector<Line> lines_of(Lines lines) {
  std::vector<Line> read;
  while (const std::optional<zq::LogLine> line = lines.next())
    read.push_back({line->number, line->offset, std::string(line->text), line->too_long});
  return read;
}

void read_back(const zq::LogLine& line) {
  try {
    const zq::AssessmentLine assessment = zq::read_log_line(line);
    if (assessment.kind.empty()) return;  // an older version's line: the writer writes today's
    const std::string written = zq::json_line(assessment);
    require(zq::json_line(zq::read_assessment_line(
                std::string_view(written).substr(0, written.size() - 1))) == written);
  } catch (const zq::DamagedLine& e) {
    require(std::string_view(e.what()).starts_with(zq::line_name(line.number) + ": "));
  }
}

// The log as a file: the readers read regular files only.
int log_file() {
  static const int fd = ::memfd_create("assessments.jsonl", 0);
  require(fd >= 0);
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const int fd = log_file();
  require(::ftruncate(fd, 0) == 0);
  require(::pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
  const zq::RegularFile file("/proc/self/fd/" + std::to_string(fd));
  const std::vector<Line> forward = lines_of(zq::ForwardLines(file));
  const std::vector<Line> back = lines_of(zq::BackwardLines(file));
  require(forward.size() == back.size());
  for (std::size_t n = 0; n < forward.size(); ++n) {
    const Line& ahead = forward[n];
    const Line& behind = back[back.size() - 1 - n];
    require(ahead.number == static_cast<long>(n + 1) && behind.number == -static_cast<long>(back.size() - n));
    require(ahead.offset == behind.offset && ahead.text == behind.text && ahead.too_long == behind.too_long);
  }
  zq::ForwardLines lines(file);
  while (const std::optional<zq::LogLine> line = lines.next())
    if (!zq::blank(*line)) read_back(*line);
  return 0;
}
