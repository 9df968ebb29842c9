/*
 * Reads a log of one JSON object per line back into entries and turns them into text for a
 * terminal. read_assessment_log parses the stream; of_run, list_line and full_table then look
 * values up through at(), which yields null for an absent field, so an incomplete entry still
 * prints, with "-" in the gaps. Values pass through shown(), which replaces control characters,
 * before column() pads or cuts them. list_heading and list_line must keep the same widths, or the
 * heading no longer stands over its values.
 */
#include "log/log_reader.h"

#include <cstdio>

namespace zq {

namespace {

using json = nlohmann::ordered_json;

constexpr std::size_t run_shown = 8;      // hex digits of the run id in the list
constexpr std::size_t source_width = 24;  // the accident or chemical in the list
constexpr std::size_t action_width = 9;   // "Evacuate" and a space
constexpr std::size_t label_width = 34;   // names in the full table

// Texts from the log go to a terminal: control characters (a typed name may hold any) are shown
// as "?", C0, DEL and C1 alike.
std::string printable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // In UTF-8 a C1 control is two bytes, C2 and then 80 to 9F; the pair becomes a single "?". C2
    // followed by A0 or more is an ordinary character and is copied byte by byte below.
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
        static_cast<unsigned char>(text[i + 1]) >= 0x80) {
      out += '?';
      ++i;
    } else {
      out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
  }
  return out;
}

// A value as a reader wants it: a text without quotes, "-" for none, numbers and the rest as JSON.
std::string shown(const json& value) {
  if (value.is_null()) return "-";
  if (value.is_string()) return printable(value.get<std::string>());
  if (value.is_boolean()) return value.get<bool>() ? "yes" : "no";
  // Without indent the value stays on one line. Bytes that are not UTF-8 are replaced, where dump
  // would otherwise throw.
  return printable(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

const json& at(const json& object, std::string_view key) {
  // Static because a reference is returned: the null must outlive the call. Lookups can therefore
  // be chained, as source_of does, with null at any step.
  static const json none;
  if (!object.is_object()) return none;
  auto found = object.find(std::string(key));
  return found == object.end() ? none : *found;
}

// Padded to `width` characters (UTF-8 counted by its characters), cut to leave one blank at least.
std::string column(std::string_view text, std::size_t width) {
  std::string out;
  std::size_t characters = 0;
  for (char c : text) {
    // Bytes of the form 10xxxxxx continue a character and are copied uncounted. With width 9,
    // "Evacuate" keeps its 8 characters and gets one blank. The width must be at least 1, as width
    // - 1 is unsigned.
    const bool starts_a_character = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (starts_a_character && characters == width - 1) break;
    characters += starts_a_character;
    out += c;
  }
  return out.append(width - characters, ' ');
}

std::string source_of(const json& line) {
  const json& source = at(line, "source");
  const json& chemical = at(source, "chemical");
  std::string text;
  if (!at(source, "accident").is_null())
    text = shown(at(source, "accident"));
  else if (!at(chemical, "full_name").is_null())
    text = shown(at(chemical, "full_name"));
  else
    text = shown(at(chemical, "abbreviation"));
  if (at(line, "kind") == "back-calculated source") text += " (source)";
  return text;
}

// Walks nested objects and joins the names with dots, giving rows such as
// source.chemical.full_name. Arrays are printed as JSON, and an empty object as {}. The top-level
// results are left out because full_table sets them as a table of their own.
void flatten(const json& value, const std::string& name, std::string& out) {
  if (value.is_object() && !value.empty()) {
    for (const auto& [key, item] : value.items())
      if (!(name.empty() && key == "results")) flatten(item, name.empty() ? key : name + "." + key, out);
    return;
  }
  out += "  " + column(printable(name), label_width) + shown(value) + "\n";
}

}  // namespace

LogReading read_assessment_log(std::istream& in) {
  LogReading reading;
  int number = 0;
  for (std::string text; std::getline(in, text);) {
    // Counted before the test for an empty line, so that the numbers stay those of the file.
    ++number;
    if (text.empty()) continue;
    try {
      json value = json::parse(text);
      if (!value.is_object()) {
        reading.damaged.push_back("line " + std::to_string(number) + ": not a JSON object");
        continue;
      }
      reading.entries.push_back({number, text, std::move(value)});
    } catch (const json::exception& e) {
      reading.damaged.push_back("line " + std::to_string(number) + ": not JSON (" + e.what() + ")");
    }
  }
  return reading;
}

bool of_run(const LogEntry& entry, std::string_view run_id) {
  const json& id = at(entry.value, "run_id");
  // Every id starts with the empty string, so an empty run_id has to be turned down separately.
  return !run_id.empty() && id.is_string() && id.get<std::string>().starts_with(run_id);
}

std::string list_heading() {
  std::string out = column("LINE", 6) + column("MACHINE TIME", 27) + column("RUN", run_shown + 2) +
                    column("ACCIDENT OR CHEMICAL", source_width + 1);
  for (const char* distance : {"0.3 MI", "1 MI", "2 MI", "5 MI", "10 MI"})
    out += column(distance, action_width);
  while (out.ends_with(' ')) out.pop_back();
  return out;
}

std::string list_line(const LogEntry& entry) {
  const json& line = entry.value;
  std::string run = shown(at(line, "run_id"));
  if (run.size() > run_shown) run.resize(run_shown);
  std::string out = column(std::to_string(entry.line_number), 6) +
                    column(shown(at(line, "machine_time")), 27) + column(run, run_shown + 2) +
                    column(source_of(line), source_width + 1);
  const json& results = at(line, "results");
  for (std::size_t d = 0; d < 5; ++d) {
    // A missing row becomes null and prints as "-", which keeps the five columns in place. The
    // reference extends the temporary's life to the end of the loop body.
    const json& row = results.is_array() && d < results.size() ? results[d] : json();
    out += column(shown(at(row, "action")), action_width);
  }
  if (at(line, "exercise") == true) out += "EXERCISE";
  while (out.ends_with(' ')) out.pop_back();
  return out;
}

std::string full_table(const LogEntry& entry) {
  std::string out = "Line " + std::to_string(entry.line_number) + " of the assessment log\n\n";
  flatten(entry.value, "", out);
  const json& results = at(entry.value, "results");
  if (!results.is_array()) return out;
  out += "\n  " + column("Distance (miles)", 18) + column("Concentration (ppm)", 22) + "Action\n";
  for (const json& row : results)
    out += "  " + column(shown(at(row, "distance_miles")), 18) +
           column(shown(at(row, "concentration_ppm")), 22) + shown(at(row, "action")) + "\n";
  return out;
}

}  // namespace zq
