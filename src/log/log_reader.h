#pragma once
// Reading the assessment log back, for people without a printer or a JSON tool:
// the lines as entries (a damaged line is reported and skipped, never the end of
// the reading), one line each for a list, one in full as a table.

#include <istream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zq {

struct LogEntry {
  int line_number;  // in the file, from 1: how an entry is named
  std::string text;
  nlohmann::ordered_json value;
};

struct LogReading {
  std::vector<LogEntry> entries;
  std::vector<std::string> damaged;  // "line 3: reason", in order
};

LogReading read_assessment_log(std::istream& in);

// Whether the entry belongs to the run: its id, or the id's beginning as the list shows it.
bool of_run(const LogEntry& entry, std::string_view run_id);

// The list's heading, and an entry as one line of it: its line number, the machine time, the run,
// the accident or the chemical, and the five protective actions.
std::string list_heading();
std::string list_line(const LogEntry& entry);

// The entry in full: every value with its name, the five results as a table.
std::string full_table(const LogEntry& entry);

}  // namespace zq
