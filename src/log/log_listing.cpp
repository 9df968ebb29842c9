#include "log/log_listing.h"

#include <nlohmann/json.hpp>
#include <string_view>

namespace zq {

namespace {

using json = nlohmann::ordered_json;

constexpr std::size_t run_shown = 8;     // hex digits of the run id in the list
constexpr std::size_t action_width = 9;  // "Evacuate" and a space
constexpr std::size_t label_width = 34;  // names in the full table

// Texts from the log go to a terminal: control characters (a typed name may hold any) are shown
// as "?", C0, DEL and C1 alike.
std::string printable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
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

// A value as a reader wants it: a text without quotes, "-" for none, numbers as the log has them.
std::string shown(const json& value) {
  if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) return "-";
  if (value.is_string()) return printable(value.get_ref<const std::string&>());
  if (value.is_boolean()) return value.get<bool>() ? "yes" : "no";
  return value.dump();
}
std::string shown_text(std::string_view text) { return text.empty() ? "-" : printable(text); }

// Padded to `width` characters (UTF-8 counted by its characters); a longer text is kept whole,
// with one blank after it.
std::string column(std::string_view text, std::size_t width) {
  std::size_t characters = 0;
  for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  std::string out(text);
  return out.append(characters < width ? width - characters : 1, ' ');
}

std::string source_of(const AssessmentLine& line) {
  std::string text = shown_text(!line.accident.empty()             ? line.accident
                                : !line.chemical_full_name.empty() ? line.chemical_full_name
                                                                   : line.chemical);
  if (line.kind == "back-calculated source") text += " (source)";
  return text;
}

void flatten(const json& value, const std::string& name, std::string& out) {
  if (value.is_object() && !value.empty()) {
    for (const auto& [key, item] : value.items())
      if (!(name.empty() && key == "results")) flatten(item, name.empty() ? key : name + "." + key, out);
    return;
  }
  out += "  " + column(name, label_width) + shown(value) + "\n";
}

}  // namespace

std::string list_heading() {
  std::string out = column("LINE", 6) + column("MACHINE TIME", 27) + column("RUN", run_shown + 2);
  for (const char* distance : {"0.3 MI", "1 MI", "2 MI", "5 MI", "10 MI"})
    out += column(distance, action_width);
  return out + "ACCIDENT OR CHEMICAL";
}

std::string list_line(long line_number, const AssessmentLine& line) {
  std::string out = column(std::to_string(line_number), 6) + column(shown_text(line.machine_time), 27) +
                    column(shown_text(std::string_view(line.run_id).substr(0, run_shown)), run_shown + 2);
  for (const DistanceResult& result : line.results) out += column(shown_text(result.action), action_width);
  out += source_of(line);
  if (line.exercise) out += "  EXERCISE";
  return out;
}

std::string full_table(long line_number, const AssessmentLine& line) {
  std::string out = "Line " + std::to_string(line_number) + " of the assessment log\n\n";
  // By the line as the log holds it, so that every key is named as the key table names it.
  flatten(json::parse(json_line(line)), "", out);
  out += "\n  " + column("Distance (miles)", 18) + column("Concentration (ppm)", 22) + "Action\n";
  for (const DistanceResult& result : line.results)
    out += "  " + column(json(result.distance_miles).dump(), 18) +
           column(json(result.concentration_ppm).dump(), 22) + shown_text(result.action) + "\n";
  return out;
}

}  // namespace zq
