#include "zqboard/run_follower.h"

#include <algorithm>
#include <stdexcept>

namespace zq::zqboard {

namespace {

// More appended at once than this is read from the end instead, as a log read anew.
constexpr std::uint64_t largest_append = 8 * 1024 * 1024;

}  // namespace

int line_number_at(const std::filesystem::path& log, off_t offset) {
  try {
    return static_cast<int>(number_from_start(RegularFile(log), static_cast<std::uint64_t>(offset)));
  } catch (const std::runtime_error&) {
    return 0;
  }
}

RunFollower::RunFollower(std::filesystem::path log, std::size_t most) : log_(std::move(log)), most_(most) {}

bool RunFollower::update() {
  const RunLines before = run_;
  LogFollower::Change change = LogFollower::Change::gone;
  try {
    change = log_.look();
  } catch (const std::runtime_error&) {  // no regular file
  }
  switch (change) {
    case LogFollower::Change::unchanged:
      break;
    case LogFollower::Change::grown:
      if (log_.unread() > largest_append)
        read_from_end();
      else
        read_appended();
      break;
    case LogFollower::Change::found:
    case LogFollower::Change::replaced:
      read_from_end();
      break;
    case LogFollower::Change::gone:
      run_ = {};
      break;
  }
  return run_.run_id != before.run_id || run_.assessments.size() != before.assessments.size() ||
         (!run_.assessments.empty() && run_.assessments.back().text != before.assessments.back().text);
}

RunFollower::Taken RunFollower::take_line(std::string_view line, off_t offset, bool appended) {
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

// Back from the end, the newest line first; a line still being written is left for the next read.
void RunFollower::read_from_end() {
  run_ = {};
  log_.pass_to_end();
  BackwardLines lines = log_.lines_before();
  while (const std::optional<LogLine> line = lines.next()) {
    if (line->too_long || blank(*line)) continue;
    if (take_line(line->text, static_cast<off_t>(line->offset), false) == Taken::another_run ||
        run_.assessments.size() >= most_)
      break;
  }
  std::ranges::reverse(run_.assessments);
  for (std::size_t n = 0; n < run_.assessments.size(); ++n)
    run_.assessments[n].index = static_cast<int>(n) + 1;
}

void RunFollower::read_appended() {
  while (const std::optional<LogLine> line = log_.next())
    if (!line->too_long && !blank(*line)) take_line(line->text, static_cast<off_t>(line->offset), true);
  if (run_.assessments.size() > most_)
    run_.assessments.erase(run_.assessments.begin(),
                           run_.assessments.end() - static_cast<std::ptrdiff_t>(most_));
}

}  // namespace zq::zqboard
