/*
 * Turns one shown assessment into a single line of JSON and appends it to the log, counting
 * failures instead of passing them on. assessment_line builds the object from small helpers for
 * the weather, the source and the results table, and keys come out in the order they are inserted.
 * append catches what goes wrong while building or writing a line, and failure later turns the
 * count and the first reason into a sentence for the launcher.
 */
#include "log/assessment_log.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

#include "accidents/design_basis.h"
#include "platform/files/files.h"
#include "record/flags.h"
#include "text/text.h"

namespace zq {

namespace {

// Keys stay in the order a reader takes them in.
using json = nlohmann::ordered_json;

// Matched by index with the record's concentrations and the shown actions, so the order must stay
// nearest first and the length must cover the five actions.
constexpr float report_distances_miles[] = {0.3f, 1, 2, 5, 10};

// A single by its shortest decimal digits (0.283), not as the widened double would print it
// (0.28299999237060547).
double shortest(float value) {
  // to_chars adds no terminator, so the parse is bounded by end. Reading the digits "0.283" back
  // as a double gives the double nearest 0.283, which the JSON writer prints as 0.283 again.
  char digits[32];
  auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value);
  double widened = value;
  std::from_chars(digits, end, widened);
  return error == std::errc{} ? widened : static_cast<double>(value);
}

json text_or_null(std::string_view text) { return text.empty() ? json(nullptr) : json(std::string(text)); }

json accident(const SharedRecord& r) {
  const DesignBasisAccident* accident = accident_for_id(r.accident_id);
  return accident ? json(std::string(accident->name)) : json(nullptr);
}

// The order of the tests decides: an air sample mark wins over a detector tube mark, and both win
// over the default values.
std::string_view source_method(const SharedRecord& r) {
  if (r.air_sample_mark == flag::air_sample_used) return "air sample";
  if (r.draeger_mark == flag::detector_tube_used) return "detector tube";
  if (default_source(r)) return "design-basis default values";
  return "release questions";
}

json meteorology(const SharedRecord& r, bool elevated) {
  return elevated ? json{{"level", "20 m"},
                         {"wind_from_deg", shortest(r.wind_from_20m)},
                         {"wind_to_deg", shortest(r.wind_to_20m)},
                         {"wind_speed_mph", shortest(r.wind_speed_20m)},
                         {"stability_class", std::string(trim_blanks(r.stability_elevated))},
                         {"sector", r.sector_elevated},
                         {"ambient_temp_f", shortest(r.ambient_temp_f)}}
                  : json{{"level", "3 m"},
                         {"wind_from_deg", shortest(r.wind_from_3m)},
                         {"wind_to_deg", shortest(r.wind_to_3m)},
                         {"wind_speed_mph", shortest(r.wind_speed_3m)},
                         {"stability_class", std::string(trim_blanks(r.stability_ground))},
                         {"sector", r.sector_ground},
                         {"ambient_temp_f", shortest(r.ambient_temp_f)}};
}

// field_reading is inserted as null first, so the key is present in every source and a reading
// only replaces its value.
json source(const SharedRecord& r, const std::optional<FieldReading>& reading) {
  json s{{"accident", accident(r)},
         {"chemical",
          {{"abbreviation", r.chemical_abbrev},
           {"full_name", text_or_null(trim_blanks(r.chemical_full_name))},
           {"molecular_weight", shortest(r.molecular_weight)},
           {"idlh_ppm", r.idlh_ppm},
           {"stel_ppm", r.stel_ppm},
           {"tlv_twa_ppm", r.tlv_twa_ppm}}},
         {"method", std::string(source_method(r))},
         {"release_rate_gps", shortest(r.release_rate_gps)},
         {"release_duration_h", shortest(r.release_duration_h)},
         {"field_reading", nullptr}};
  if (reading)
    s["field_reading"] = {{"method", std::string(reading->method)},
                          {"reading_ppm", shortest(reading->reading_ppm)},
                          {"distance_miles", shortest(reading->distance_miles)}};
  return s;
}

// Blank actions become null after trimming: "  Shelter " is logged as "Shelter", while "" gives
// null and its row is still kept.
json results(const SharedRecord& r, const std::array<std::string_view, 5>& actions) {
  const Concentrations& concentrations = r.conc;
  json rows = json::array();
  for (std::size_t d = 0; d < actions.size(); ++d)
    rows.push_back({{"distance_miles", shortest(report_distances_miles[d])},
                    {"concentration_ppm", shortest(concentrations[d])},
                    {"action", text_or_null(trim_blanks(actions[d]))}});
  return rows;
}

}  // namespace

std::string new_run_id() {
  std::random_device source;  // the kernel's random numbers
  std::string id;
  for (int word = 0; word < 4; ++word) {
    char digits[9];
    // Zero padding keeps the id at 4 x 8 = 32 digits: a word of 0x2a becomes "0000002a". The ninth
    // char of the buffer holds the terminator.
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(source()));
    id += digits;
  }
  return id;
}

// The compact dump escapes line feeds inside strings, so the one added at the end is the only one
// and a reader can split the log on it.
std::string assessment_line(const SharedRecord& record, const RunClock& clock, const ShownResult& shown,
                            const RunIdentity& run) {
  json line;
  // ZQFIELD's line holds the source it back-calculated, before ZQPROJ judges its actions.
  line["kind"] = shown.program == ProgramId::field ? "back-calculated source" : "projected result";
  line["machine_time"] = clock.machine_time_text();
  line["date"] = clock.date_text();
  line["time"] = clock.time_text();
  line["run_id"] = run.run_id;
  line["exercise"] = run.exercise;
  line["software_version"] = run.software_version;
  line["host"] = run.host;
  line["program"] = std::string(program_name(shown.program));
  line["release"] = shown.elevated_release ? "elevated" : "ground";
  line["meteorology"] = meteorology(record, shown.elevated_release);
  line["source"] = source(record, shown.field_reading);
  line["results"] = results(record, shown.actions);
  line["title_variant"] = std::string(shown.title_variant);
  line["title"] = std::string(trim_blanks(shown.title));
  // Texts typed by the operator may hold bytes that are not UTF-8: replace them rather than fail.
  return line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

AssessmentLog::AssessmentLog(HeldDirectory directory, RunIdentity run)
    : run_(std::move(run)), directory_(std::move(directory)), file_name_(assessment_log_name) {}

// The directory is looked up at the first line, not here, so a bad path is counted by append
// rather than thrown from the constructor. The lambda copies the path because it outlives the
// parameter. A bare file name means the current directory.
AssessmentLog::AssessmentLog(const std::filesystem::path& file, RunIdentity run)
    : run_(std::move(run)),
      directory_(held_from_first_use([file] { return file.has_parent_path() ? file.parent_path() : "."; })),
      file_name_(file.filename().string()) {}

void AssessmentLog::append(const SharedRecord& record, const RunClock& clock, const ShownResult& shown) {
  try {
    write_line(assessment_line(record, clock, shown, run_));
  } catch (const std::exception& e) {
    // The post-increment makes this true for the first loss only; later losses raise the count but
    // keep the first reason.
    if (lines_lost_++ == 0) first_reason_ = e.what();
  }
}

void AssessmentLog::write_line(const std::string& line) {
  // Asked for again at each line, so a directory replaced during the run is noticed here.
  const PrivateDirectory& directory = directory_();
  // Throws when the line cannot be written, so the count and path below change only after a
  // success.
  directory.append_whole(file_name_, line);
  ++lines_written_;
  written_to_ = directory.path() / file_name_;
}

std::string AssessmentLog::failure() const {
  if (lines_lost_ == 0) return {};
  const std::string count =
      lines_lost_ == 1 ? "1 assessment was" : std::to_string(lines_lost_) + " assessments were";
  return count + " not written to the assessment log: " + first_reason_;
}

}  // namespace zq
