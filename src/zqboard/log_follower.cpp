#include "zqboard/log_follower.h"

#include <algorithm>
#include <stdexcept>

namespace zq::zqboard {

namespace {

// More appended at once than this is read from the end instead, as a log read anew.
constexpr off_t largest_append = 8 * 1024 * 1024;

}  // namespace

int line_number_at(const std::filesystem::path& log, off_t offset) {
  try {
    return static_cast<int>(number_from_start(RegularFile(log), static_cast<std::uint64_t>(offset)));
  } catch (const std::runtime_error&) {
    return 0;
  }
}

LogFollower::LogFollower(std::filesystem::path log, std::size_t most) : log_(std::move(log)), most_(most) {}

bool LogFollower::update() {
  const RunLines before = run_;
  std::optional<RegularFile> file;
  try {
    file.emplace(log_);
  } catch (const std::runtime_error&) {  // none yet, gone, or no regular file
    run_ = {};
    read_to_ = -1;
  }
  if (file) {
    const auto size = static_cast<off_t>(file->size());
    if (read_to_ < 0 || file->identity() != identity_ || size < read_to_ ||
        size - read_to_ > largest_append) {
      identity_ = file->identity();
      read_from_end(*file);
    } else if (size > read_to_) {
      read_appended(*file);
    }
  }
  return run_.run_id != before.run_id || run_.assessments.size() != before.assessments.size() ||
         (!run_.assessments.empty() && run_.assessments.back().text != before.assessments.back().text);
}

LogFollower::Taken LogFollower::take_line(std::string_view line, off_t offset, bool appended) {
  nlohmann::ordered_json value = nlohmann::ordered_json::parse(line, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return Taken::skipped;
  const auto id = value.find("run_id");
  if (id == value.end() || !id->is_string() || id->get_ref<const std::string&>().empty())
    return Taken::skipped;
  const std::string& run_id = id->get_ref<const std::string&>();
  if (run_.run_id.empty()) run_.run_id = run_id;
  if (run_id != run_.run_id) {
    if (!appended) return Taken::another_run;
    run_ = {run_id, {}};  // a new run began: the board follows it
  }
  const int index = run_.assessments.empty() ? 1 : run_.assessments.back().index + 1;
  run_.assessments.push_back({index, offset, std::string(line), std::move(value)});
  return Taken::kept;
}

// Back from the end, the newest line first. What follows the last line feed is a line still
// being written, left for the next read.
void LogFollower::read_from_end(const RegularFile& file) {
  run_ = {};
  const std::uint64_t size = file.size();
  char last = '\n';
  if (size > 0) file.read_at(size - 1, &last, 1);
  read_to_ = static_cast<off_t>(size);
  BackwardLines lines(file);
  for (bool newest = true; const std::optional<LogLine> line = lines.next(); newest = false) {
    if (newest && last != '\n') {
      read_to_ = static_cast<off_t>(line->offset);
      continue;
    }
    if (line->too_long || blank(*line)) continue;
    if (take_line(line->text, static_cast<off_t>(line->offset), false) == Taken::another_run ||
        run_.assessments.size() >= most_)
      break;
  }
  std::ranges::reverse(run_.assessments);
  for (std::size_t n = 0; n < run_.assessments.size(); ++n)
    run_.assessments[n].index = static_cast<int>(n) + 1;
}

void LogFollower::read_appended(const RegularFile& file) {
  ForwardLines lines(file, static_cast<std::uint64_t>(read_to_), 0, ForwardLines::Ending::whole_lines_only);
  while (const std::optional<LogLine> line = lines.next())
    if (!line->too_long && !blank(*line)) take_line(line->text, static_cast<off_t>(line->offset), true);
  read_to_ = static_cast<off_t>(lines.offset());
  if (run_.assessments.size() > most_)
    run_.assessments.erase(run_.assessments.begin(),
                           run_.assessments.end() - static_cast<std::ptrdiff_t>(most_));
}

}  // namespace zq::zqboard
