/*
 * Turns the text of an assessment log into one checked record. select_assessment splits the log
 * into numbered lines, narrows them to a run if one is asked for, and hands the last or the
 * indexed line to read_assessment. That function parses the JSON, copies its members out and
 * reports a missing or mistyped required one as an AssessmentError with the line number, to which
 * select_assessment adds the log's name. The lines are views into the caller's text, which has to
 * outlive the call.
 */
#include "zqmap/assessment.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace zq::zqmap {

namespace {

using json = nlohmann::json;

// For members that a log may lack: a missing key, a null or a value of another type gives an empty
// string instead of an exception.
std::string text_or_empty(const json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

struct Line {
  int number;
  std::string_view text;
};

std::vector<Line> lines_of(std::string_view log) {
  std::vector<Line> lines;
  int number = 0;
  while (!log.empty()) {
    const std::size_t end = log.find('\n');
    const std::string_view line = log.substr(0, end);
    ++number;
    if (line.find_first_not_of(" \t\r") != std::string_view::npos) lines.push_back({number, line});
    log = end == std::string_view::npos ? std::string_view() : log.substr(end + 1);
  }
  return lines;
}

std::string damaged(int line_number, const std::string& why) {
  return "line " + std::to_string(line_number) + " is not an assessment: " + why;
}

}  // namespace

Assessment read_assessment(std::string_view line, int line_number) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // test refuses together with valid JSON that is no object.
  const json object = json::parse(line, nullptr, false);
  if (object.is_discarded() || !object.is_object())
    throw AssessmentError(damaged(line_number, "not a JSON object"));
  try {
    Assessment a;
    a.line_number = line_number;
    a.date = object.at("date").get<std::string>();
    a.time = object.at("time").get<std::string>();
    a.machine_time = text_or_empty(object, "machine_time");
    a.run_id = text_or_empty(object, "run_id");
    a.kind = text_or_empty(object, "kind");
    // Missing means false, but a value that is not a boolean throws and makes the line damaged,
    // unlike the optional texts around it.
    a.exercise = object.value("exercise", false);
    a.program = text_or_empty(object, "program");
    a.release = text_or_empty(object, "release");
    a.title = object.at("title").get<std::string>();
    const json& meteorology = object.at("meteorology");
    a.wind_from_deg = meteorology.at("wind_from_deg").get<double>();
    a.wind_to_deg = meteorology.at("wind_to_deg").get<double>();
    a.wind_speed_mph = meteorology.at("wind_speed_mph").get<double>();
    a.stability_class = meteorology.at("stability_class").get<std::string>();
    a.sector = meteorology.at("sector").get<std::string>();
    const json& source = object.at("source");
    a.accident = text_or_empty(source, "accident");
    const json& chemical = source.at("chemical");
    a.chemical = chemical.at("abbreviation").get<std::string>();
    a.idlh_ppm = chemical.at("idlh_ppm").get<int>();
    a.stel_ppm = chemical.at("stel_ppm").get<int>();
    a.tlv_twa_ppm = chemical.at("tlv_twa_ppm").get<int>();
    a.release_rate_gps = source.at("release_rate_gps").get<double>();
    a.release_duration_h = source.at("release_duration_h").get<double>();
    const json& results = object.at("results");
    // The AssessmentErrors thrown in this block are not json exceptions, so they pass the handler
    // below unchanged.
    if (!results.is_array() || results.size() != a.results.size())
      throw AssessmentError(damaged(line_number, "results are not five distances"));
    for (std::size_t d = 0; d < a.results.size(); ++d) {
      const json& row = results[d];
      a.results[d] = {row.at("distance_miles").get<double>(), row.at("concentration_ppm").get<double>(),
                      text_or_empty(row, "action")};
      // The first distance must be above 0 and each later one above its predecessor: 0.3, 1, 2
      // passes, while 0.3, 1, 1 fails at the third row.
      if (a.results[d].distance_miles <= (d == 0 ? 0 : a.results[d - 1].distance_miles))
        throw AssessmentError(damaged(line_number, "its distances do not increase"));
    }
    return a;
  } catch (const json::exception& e) {
    // "[json.exception.out_of_range.403] key 'title' not found": the reader wants the second part.
    const std::string what = e.what();
    const std::size_t space = what.find("] ");
    throw AssessmentError(damaged(line_number, space == std::string::npos ? what : what.substr(space + 2)));
  }
}

Assessment select_assessment(std::string_view log, const Selection& selection, std::string_view log_name) {
  const std::string name(log_name);
  std::vector<Line> lines = lines_of(log);
  if (lines.empty()) throw AssessmentError(name + " holds no assessment");
  if (selection.run) {
    // The run id is inside the JSON, so a choice by run parses each line that is not blank, and
    // one that is no object stops the choice whatever run it belonged to. Without a run, only the
    // chosen line is parsed. The order of the log is kept, which the index relies on.
    std::erase_if(lines, [&](const Line& line) {
      const json object = json::parse(line.text, nullptr, false);
      if (!object.is_object()) throw AssessmentError(name + ": " + damaged(line.number, "not a JSON object"));
      return !text_or_empty(object, "run_id").starts_with(*selection.run);
    });
    if (lines.empty()) throw AssessmentError(name + " holds no assessment of run " + *selection.run);
  }
  // The list is not empty here, so the subtraction cannot wrap.
  std::size_t chosen = lines.size() - 1;
  if (selection.index) {
    const std::string of = selection.run ? " of run " + *selection.run : "";
    // The test for less than 1 must stay: 0 would pass the comparison with the size and then give
    // a place before the first line. With three lines, 1 to 3 are accepted and become places 0 to
    // 2.
    if (*selection.index < 1 || static_cast<std::size_t>(*selection.index) > lines.size())
      throw AssessmentError(name + " holds " + std::to_string(lines.size()) + " assessment" +
                            (lines.size() == 1 ? "" : "s") + of + ": there is no number " +
                            std::to_string(*selection.index));
    chosen = static_cast<std::size_t>(*selection.index - 1);
  }
  try {
    return read_assessment(lines[chosen].text, lines[chosen].number);
  } catch (const AssessmentError& e) {
    throw AssessmentError(name + ": " + e.what());
  }
}

}  // namespace zq::zqmap
