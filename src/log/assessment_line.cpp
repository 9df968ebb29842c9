#include "log/assessment_line.h"

#include <algorithm>
#include <bitset>
#include <charconv>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "accidents/chemicals.h"
#include "record/range.h"
#include "record/weather_ranges.h"

namespace zq {

namespace {

using L = AssessmentLine;
using D = DistanceResult;
using F = LoggedFieldReading;

// The objects of a line: the line itself, the objects nested in it, and each of the five rows of
// its results.
enum class Group { none, line, meteorology, source, chemical, field_reading, result };

using Member = std::variant<std::monostate, std::string L::*, double L::*, int L::*, bool L::*,
                            std::string D::*, double D::*, std::string F::*, double F::*>;

// The versions of the line: the first kept no run (no kind, machine time, run id, exercise mark,
// software, host or full name of the chemical).
constexpr int first_version = 1;
constexpr int with_the_run = 2;

struct Key {
  std::string_view name;
  Member member;                              // std::monostate for a nested object
  Group nest = Group::none;                   // the object it holds (each row, for the results)
  std::span<const std::string_view> texts{};  // the texts a screen writes; empty: any text
  Range range{0, 0};                          // of a number (an int's too)
  bool nullable = false;                      // null for an empty text, an absent object
  int since = first_version;
};

constexpr float largest_single = std::numeric_limits<float>::max();
constexpr Range amount{0, largest_single};  // concentrations, rates, readings: what a single holds
constexpr Range whole_ppm{std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()};

constexpr std::string_view kinds[] = {"projected result", "back-calculated source"};
constexpr std::string_view programs[] = {"ZQPROJ", "ZQFIELD"};
constexpr std::string_view releases[] = {"elevated", "ground"};
constexpr std::string_view levels[] = {"20 m", "3 m"};
constexpr std::string_view methods[] = {"design-basis default values", "release questions", "air sample",
                                        "detector tube"};
constexpr std::string_view field_methods[] = {"air sample", "detector tube"};
constexpr std::string_view actions[] = {"None", "Shelter", "Evacuate"};
constexpr std::string_view title_variants[] = {"field data", "default values", "plain"};

constexpr std::string_view run_id_key = "run_id";

// Each object's keys in the order they are written.
constexpr Key line_keys[] = {
    {.name = "kind", .member = &L::kind, .texts = kinds, .since = with_the_run},
    {.name = "machine_time", .member = &L::machine_time, .since = with_the_run},
    {.name = "date", .member = &L::date},
    {.name = "time", .member = &L::time},
    {.name = run_id_key, .member = &L::run_id, .since = with_the_run},
    {.name = "exercise", .member = &L::exercise, .since = with_the_run},
    {.name = "software_version", .member = &L::software_version, .since = with_the_run},
    {.name = "host", .member = &L::host, .since = with_the_run},
    {.name = "program", .member = &L::program, .texts = programs},
    {.name = "release", .member = &L::release, .texts = releases},
    {.name = "meteorology", .member = {}, .nest = Group::meteorology},
    {.name = "source", .member = {}, .nest = Group::source},
    {.name = "results", .member = {}, .nest = Group::result},
    {.name = "title_variant", .member = &L::title_variant, .texts = title_variants},
    {.name = "title", .member = &L::title},
};
constexpr Key meteorology_keys[] = {
    {.name = "level", .member = &L::level, .texts = levels},
    {.name = "wind_from_deg", .member = &L::wind_from_deg, .range = wind_direction_range},
    {.name = "wind_to_deg", .member = &L::wind_to_deg, .range = wind_direction_range},
    {.name = "wind_speed_mph", .member = &L::wind_speed_mph, .range = wind_speed_range_mph},
    {.name = "stability_class", .member = &L::stability_class},
    {.name = "sector", .member = &L::sector},
    {.name = "ambient_temp_f", .member = &L::ambient_temp_f, .range = ambient_temp_range_f},
};
constexpr Key source_keys[] = {
    {.name = "accident", .member = &L::accident, .nullable = true},
    {.name = "chemical", .member = {}, .nest = Group::chemical},
    {.name = "method", .member = &L::method, .texts = methods},
    {.name = "release_rate_gps", .member = &L::release_rate_gps, .range = amount},
    {.name = "release_duration_h", .member = &L::release_duration_h, .range = amount},
    {.name = "field_reading", .member = {}, .nest = Group::field_reading, .nullable = true},
};
constexpr Key chemical_keys[] = {
    {.name = "abbreviation", .member = &L::chemical},
    {.name = "full_name", .member = &L::chemical_full_name, .nullable = true, .since = with_the_run},
    {.name = "molecular_weight", .member = &L::molecular_weight, .range = molecular_weight_range},
    {.name = "idlh_ppm", .member = &L::idlh_ppm, .range = whole_ppm},
    {.name = "stel_ppm", .member = &L::stel_ppm, .range = whole_ppm},
    {.name = "tlv_twa_ppm", .member = &L::tlv_twa_ppm, .range = whole_ppm},
};
constexpr Key field_reading_keys[] = {
    {.name = "method", .member = &F::method, .texts = field_methods},
    {.name = "reading_ppm", .member = &F::reading_ppm, .range = amount},
    {.name = "distance_miles", .member = &F::distance_miles, .range = amount},
};
constexpr Key result_keys[] = {
    {.name = "distance_miles", .member = &D::distance_miles, .range = {0.3f, 10}},
    {.name = "concentration_ppm", .member = &D::concentration_ppm, .range = amount},
    {.name = "action", .member = &D::action, .texts = actions, .nullable = true},
};

constexpr std::span<const Key> keys_of(Group group) {
  switch (group) {
    case Group::line:
      return line_keys;
    case Group::meteorology:
      return meteorology_keys;
    case Group::source:
      return source_keys;
    case Group::chemical:
      return chemical_keys;
    case Group::field_reading:
      return field_reading_keys;
    case Group::result:
      return result_keys;
    case Group::none:
      break;
  }
  return {};
}

// Where each object's keys are counted among the keys a line has shown: the rows one after another.
constexpr Group counted_groups[] = {Group::line,     Group::meteorology,   Group::source,
                                    Group::chemical, Group::field_reading, Group::result};
constexpr std::size_t first_seen(Group group) {
  std::size_t first = 0;
  for (Group counted : counted_groups) {
    if (counted == group) return first;
    first += keys_of(counted).size();
  }
  return first;
}
constexpr std::size_t rows = logged_distances_miles.size();
constexpr std::size_t keys_in_a_line = first_seen(Group::result) + rows * std::size(result_keys);
using SeenKeys = std::bitset<keys_in_a_line>;

std::size_t seen_index(Group group, std::size_t row, const Key& key) {
  const std::span<const Key> keys = keys_of(group);
  const auto place = static_cast<std::size_t>(&key - keys.data());
  return first_seen(group) + (group == Group::result ? row * keys.size() : 0) + place;
}

std::string path_of(Group group, std::size_t row, std::string_view name) {
  switch (group) {
    case Group::meteorology:
      return "meteorology." + std::string(name);
    case Group::source:
      return "source." + std::string(name);
    case Group::chemical:
      return "source.chemical." + std::string(name);
    case Group::field_reading:
      return "source.field_reading." + std::string(name);
    case Group::result:
      return "results[" + std::to_string(row) + "]." + std::string(name);
    default:
      return std::string(name);
  }
}

template <class Number>
std::string number_text(Number value) {
  char digits[32];
  const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value);
  return error == std::errc{} ? std::string(digits, end) : "a number";
}

std::string range_text(const Range& range) {
  return "(" + number_text(range.min) + " to " + number_text(range.max) + ")";
}

// The member in its object: the line, a row of its results, or its field reading.
template <class Line, class Value, class Object>
auto& member_of(Line& line, Value Object::*member, std::size_t row) {
  if constexpr (std::is_same_v<Object, D>)
    return line.results[row].*member;
  else if constexpr (std::is_same_v<Object, F>)
    return (*line.field_reading).*member;
  else
    return line.*member;
}

// Writing.

using ordered_json = nlohmann::ordered_json;

void write_object(Group group, const L& line, std::size_t row, ordered_json& object) {
  for (const Key& key : keys_of(group)) {
    if (key.nest == Group::result) {
      ordered_json results = ordered_json::array();
      for (std::size_t r = 0; r < rows; ++r) {
        ordered_json result = ordered_json::object();
        write_object(Group::result, line, r, result);
        results.push_back(std::move(result));
      }
      object[std::string(key.name)] = std::move(results);
    } else if (key.nest == Group::field_reading && !line.field_reading) {
      object[std::string(key.name)] = nullptr;
    } else if (key.nest != Group::none) {
      ordered_json nested = ordered_json::object();
      write_object(key.nest, line, row, nested);
      object[std::string(key.name)] = std::move(nested);
    } else {
      ordered_json& value = object[std::string(key.name)];
      std::visit(
          [&](auto member) {
            if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
              const auto& held = member_of(line, member, row);
              if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::string>)
                value = key.nullable && held.empty() ? ordered_json(nullptr) : ordered_json(held);
              else
                value = held;
            }
          },
          key.member);
    }
  }
}

// Reading: nlohmann's SAX events, each value put straight where its key says.

using json = nlohmann::json;

// A value put into its member: empty when taken, why not when it is no value a screen writes, none
// when it is of another kind than the member.
std::optional<std::string> take(std::string& held, const std::string& value, const Key& key) {
  if (!key.texts.empty() && std::find(key.texts.begin(), key.texts.end(), value) == key.texts.end())
    return "is a text no screen writes";
  held = value;
  return "";
}

std::optional<std::string> take(bool& held, bool value, const Key&) {
  held = value;
  return "";
}

template <class Whole>
requires(std::is_integral_v<Whole> &&
         !std::is_same_v<Whole, bool>) std::optional<std::string> take(int& held, Whole value,
                                                                       const Key& key) {
  const auto number = static_cast<double>(value);
  if (!(number >= key.range.min && number <= key.range.max))
    return "is out of range: " + std::to_string(value) + " " + range_text(key.range);
  held = static_cast<int>(value);
  return "";
}

template <class Number>
requires(std::is_arithmetic_v<Number> &&
         !std::is_same_v<Number, bool>) std::optional<std::string> take(double& held, Number value,
                                                                        const Key& key) {
  const auto single = static_cast<float>(value);  // as the screens hold it
  if (!key.range.contains(single))
    return "is out of range: " + number_text(static_cast<double>(value)) + " " + range_text(key.range);
  held = static_cast<double>(value);
  return "";
}

template <class Held, class Value>
std::optional<std::string> take(Held&, const Value&, const Key&) {
  return std::nullopt;
}

class LineReader final : public nlohmann::json_sax<json> {
 public:
  const std::string& problem() const { return problem_; }
  L& line() { return line_; }
  const SeenKeys& seen() const { return seen_; }
  std::size_t rows_read() const { return rows_read_; }

  bool key(string_t& name) override {
    if (skip_depth_ > 0) return true;
    const Frame& frame = frames_.back();
    pending_ = nullptr;
    for (const Key& key : keys_of(frame.group))
      if (key.name == name) {
        pending_ = &key;
        seen_.set(seen_index(frame.group, frame.row, key));
        return true;
      }
    skip_next_ = true;  // a key of a later version
    return true;
  }

  bool null() override {
    if (skipped()) return true;
    if (!pending_ || !pending_->nullable) return wrong("null");
    pending_ = nullptr;
    return true;
  }
  bool boolean(bool value) override { return scalar(value, "true or false"); }
  bool number_integer(number_integer_t value) override { return scalar(value, "a number"); }
  bool number_unsigned(number_unsigned_t value) override { return scalar(value, "a number"); }
  bool number_float(number_float_t value, const string_t&) override { return scalar(value, "a number"); }
  bool string(string_t& value) override { return scalar(value, "a text"); }
  bool binary(binary_t&) override { return wrong("binary"); }

  bool start_object(std::size_t) override {
    if (skip_depth_ > 0 || std::exchange(skip_next_, false)) return ++skip_depth_ > 0;
    if (frames_.empty()) return enter(Group::line, 0);
    if (frames_.back().group == Group::none) {  // a row of the results
      if (rows_read_ == rows) return fail("results hold more than " + std::to_string(rows) + " rows");
      return enter(Group::result, rows_read_++);
    }
    if (!pending_ || pending_->nest == Group::none || pending_->nest == Group::result)
      return wrong("an object");
    if (pending_->nest == Group::field_reading) line_.field_reading.emplace();
    return enter(std::exchange(pending_, nullptr)->nest, 0);
  }
  bool end_object() override { return leave(); }

  bool start_array(std::size_t) override {
    if (skip_depth_ > 0 || std::exchange(skip_next_, false)) return ++skip_depth_ > 0;
    if (frames_.empty()) return fail("not a JSON object");
    if (!pending_ || pending_->nest != Group::result) return wrong("a list");
    pending_ = nullptr;
    return enter(Group::none, 0);  // the results' list, which holds only rows
  }
  bool end_array() override { return leave(); }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    return fail("not JSON (at byte " + std::to_string(position) + ")");
  }

 private:
  struct Frame {
    Group group;
    std::size_t row;
  };

  bool enter(Group group, std::size_t row) {
    frames_.push_back({group, row});
    return true;
  }
  bool leave() {
    if (skip_depth_ > 0)
      --skip_depth_;
    else
      frames_.pop_back();
    return true;
  }

  // A value of a key skipped, whole (its objects and lists counted), or one inside it.
  bool skipped() {
    if (skip_depth_ > 0) return true;
    return std::exchange(skip_next_, false);
  }

  bool fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }
  bool wrong(std::string_view found) {
    if (frames_.empty() || frames_.back().group == Group::none)
      return fail(frames_.empty() ? "not a JSON object"
                                  : "results hold " + std::string(found) + ", not rows");
    const Frame& frame = frames_.back();
    return fail(path_of(frame.group, frame.row, pending_ ? pending_->name : "?") + " is " +
                std::string(found) + ", which it cannot be");
  }

  template <class Value>
  bool scalar(const Value& value, std::string_view found) {
    if (skipped()) return true;
    if (frames_.empty() || frames_.back().group == Group::none || !pending_ || pending_->nest != Group::none)
      return wrong(found);
    const Key& key = *pending_;
    const Frame& frame = frames_.back();
    const std::optional<std::string> refusal = std::visit(
        [&](auto member) -> std::optional<std::string> {
          if constexpr (std::is_same_v<decltype(member), std::monostate>)
            return std::nullopt;
          else
            return take(member_of(line_, member, frame.row), value, key);
        },
        key.member);
    if (!refusal) return wrong(found);
    pending_ = nullptr;
    if (!refusal->empty()) return fail(path_of(frame.group, frame.row, key.name) + " " + *refusal);
    return true;
  }

  L line_;
  std::vector<Frame> frames_;
  const Key* pending_ = nullptr;
  bool skip_next_ = false;
  int skip_depth_ = 0;
  SeenKeys seen_;
  std::size_t rows_read_ = 0;
  std::string problem_;
};

// The first key a line of its version must have and lacks, as a message; empty when none.
std::string missing_key(Group group, std::size_t row, const SeenKeys& seen, int version, const L& line,
                        std::size_t rows_read) {
  for (const Key& key : keys_of(group)) {
    if (key.since > version) continue;
    if (!seen.test(seen_index(group, row, key)))
      return "key '" + path_of(group, row, key.name) + "' is missing";
    if (key.nest == Group::none || (key.nest == Group::field_reading && !line.field_reading)) continue;
    if (key.nest == Group::result && rows_read != rows)
      return "results hold " + std::to_string(rows_read) + " rows, not " + std::to_string(rows);
    for (std::size_t r = 0; r < (key.nest == Group::result ? rows : 1); ++r)
      if (std::string missing = missing_key(key.nest, r, seen, version, line, rows_read); !missing.empty())
        return missing;
  }
  return {};
}

int version_of(const SeenKeys& seen) {
  for (Group group : counted_groups)
    for (const Key& key : keys_of(group))
      if (key.since == with_the_run && seen.test(seen_index(group, 0, key))) return with_the_run;
  return first_version;
}

}  // namespace

std::string json_line(const AssessmentLine& line) {
  ordered_json object = ordered_json::object();
  write_object(Group::line, line, 0, object);
  return object.dump(-1, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

bool names_another_run(std::string_view text, std::string_view run_id) {
  // The key as the writer writes it, without blanks: a quote cannot stand unescaped in a text, so
  // the first such key is the line's own.
  const std::string key = "\"" + std::string(run_id_key) + "\":\"";
  const std::size_t found = text.find(key);
  return found != std::string_view::npos && !text.substr(found + key.size()).starts_with(run_id);
}

AssessmentLine read_assessment_line(std::string_view text) {
  LineReader reader;
  if (!json::sax_parse(text.begin(), text.end(), &reader)) throw DamagedLine(reader.problem());
  const std::string missing = missing_key(Group::line, 0, reader.seen(), version_of(reader.seen()),
                                          reader.line(), reader.rows_read());
  if (!missing.empty()) throw DamagedLine(missing);
  const AssessmentLine& line = reader.line();
  for (std::size_t r = 0; r < rows; ++r)
    if (static_cast<float>(line.results[r].distance_miles) != logged_distances_miles[r])
      throw DamagedLine(path_of(Group::result, r, "distance_miles") + " is " +
                        number_text(line.results[r].distance_miles) + ", not " +
                        number_text(logged_distances_miles[r]));
  return std::move(reader.line());
}

}  // namespace zq
