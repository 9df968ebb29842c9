#include "log/assessment_log.h"

#include <charconv>
#include <cstdio>
#include <random>

#include "accidents/design_basis.h"
#include "platform/files/files.h"
#include "record/flags.h"
#include "text/text.h"

namespace zq {

namespace {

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

std::string accident_name(const SharedRecord& r) {
  const DesignBasisAccident* accident = accident_for_id(r.accident_id);
  return accident ? std::string(accident->name) : std::string();
}

// The order of the tests decides: an air sample mark wins over a detector tube mark, and both win
// over the default values.
std::string_view source_method(const SharedRecord& r) {
  if (r.air_sample_mark == flag::air_sample_used) return "air sample";
  if (r.draeger_mark == flag::detector_tube_used) return "detector tube";
  if (default_source(r)) return "design-basis default values";
  return "release questions";
}

void put_meteorology(AssessmentLine& line, const SharedRecord& r, bool elevated) {
  line.level = elevated ? "20 m" : "3 m";
  line.wind_from_deg = shortest(elevated ? r.wind_from_20m : r.wind_from_3m);
  line.wind_to_deg = shortest(elevated ? r.wind_to_20m : r.wind_to_3m);
  line.wind_speed_mph = shortest(elevated ? r.wind_speed_20m : r.wind_speed_3m);
  line.stability_class = trim_blanks(elevated ? r.stability_elevated : r.stability_ground);
  line.sector = elevated ? r.sector_elevated : r.sector_ground;
  line.ambient_temp_f = shortest(r.ambient_temp_f);
}

void put_source(AssessmentLine& line, const SharedRecord& r, const std::optional<FieldReading>& reading) {
  line.accident = accident_name(r);
  line.chemical = r.chemical_abbrev;
  line.chemical_full_name = trim_blanks(r.chemical_full_name);
  line.molecular_weight = shortest(r.molecular_weight);
  line.idlh_ppm = r.idlh_ppm;
  line.stel_ppm = r.stel_ppm;
  line.tlv_twa_ppm = r.tlv_twa_ppm;
  line.method = source_method(r);
  line.release_rate_gps = shortest(r.release_rate_gps);
  line.release_duration_h = shortest(r.release_duration_h);
  if (reading)
    line.field_reading = LoggedFieldReading{.method = std::string(reading->method),
                                            .reading_ppm = shortest(reading->reading_ppm),
                                            .distance_miles = shortest(reading->distance_miles)};
}

void put_results(AssessmentLine& line, const SharedRecord& r,
                 const std::array<std::string_view, 5>& actions) {
  for (std::size_t d = 0; d < line.results.size(); ++d)
    line.results[d] = {.distance_miles = shortest(logged_distances_miles[d]),
                       .concentration_ppm = shortest(r.conc[d]),
                       .action = std::string(trim_blanks(actions[d]))};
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

AssessmentLine logged_assessment(const SharedRecord& record, const RunClock& clock, const ShownResult& shown,
                                 const RunIdentity& run) {
  AssessmentLine line;
  // ZQFIELD's line holds the source it back-calculated, before ZQPROJ judges its actions.
  line.kind = shown.program == ProgramId::field ? "back-calculated source" : "projected result";
  line.machine_time = clock.machine_time_text();
  line.date = clock.date_text();
  line.time = clock.time_text();
  line.run_id = run.run_id;
  line.exercise = run.exercise;
  line.software_version = run.software_version;
  line.host = run.host;
  line.program = program_name(shown.program);
  line.release = shown.elevated_release ? "elevated" : "ground";
  put_meteorology(line, record, shown.elevated_release);
  put_source(line, record, shown.field_reading);
  put_results(line, record, shown.actions);
  line.title_variant = shown.title_variant;
  line.title = trim_blanks(shown.title);
  return line;
}

std::string assessment_line(const SharedRecord& record, const RunClock& clock, const ShownResult& shown,
                            const RunIdentity& run) {
  return json_line(logged_assessment(record, clock, shown, run));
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
