#pragma once
// The board's one reader of the assessment log: the current run's lines, read from the end of the
// log, then followed as it grows (the log's LogFollower, log/log_reader.h). A log that is replaced
// or shortened is read again from its end; memory and start-up depend on what is kept (the run's
// last `most` lines), never on the log's length.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "log/log_reader.h"

namespace zq::zqboard {

struct RunAssessment {
  int index;     // in the run, from 1
  off_t offset;  // where its line begins in the log
  std::string text;
  nlohmann::ordered_json value;
};

// The lines of the log's last run, oldest first: the ones after the last line of another run.
struct RunLines {
  std::string run_id;
  std::vector<RunAssessment> assessments;
};

// The number of the log's line (from 1) that begins at `offset`, counted through the file a chunk
// at a time; 0 when the log cannot be read that far.
int line_number_at(const std::filesystem::path& log, off_t offset);

class RunFollower {
 public:
  static constexpr std::size_t default_most = 1000;
  static constexpr std::size_t longest_line = longest_log_line;  // longer: damaged, skipped

  explicit RunFollower(std::filesystem::path log, std::size_t most = default_most);

  // Reads what changed since the last call (a missing log is one without lines); true when the
  // run's lines changed.
  bool update();
  const RunLines& run() const { return run_; }
  const std::filesystem::path& log() const { return log_.file(); }

 private:
  void read_from_end();
  void read_appended();
  // A whole line, newest first from the end or oldest first when appended.
  enum class Taken { kept, skipped, another_run };
  Taken take_line(std::string_view line, off_t offset, bool appended);

  LogFollower log_;
  std::size_t most_;
  RunLines run_;
};

}  // namespace zq::zqboard
