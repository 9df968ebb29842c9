/*
 * Walks the table from record_fields() and stops at the first value its field does not allow,
 * returning the field's name and a reason. FieldCheck is the visitor that judges one field: it
 * reads the value through the field's of(), then lets the alternative held in field.values choose
 * the test. The walk runs twice, plain fields first and derived ones second, and the clock offset
 * is looked at only after both.
 */
#include "launcher/record_check.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "launcher/record_fields.h"
#include "projection/source_screens.h"
#include "record/clock.h"
#include "record/program_id.h"
#include "text/cp437.h"

namespace zq {

namespace {

// Merges several lambdas into one visitor. An alternative added to a values variant without a
// lambda here stops the build.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Unlike ==, this tells -0.0 from 0.0 and finds a NaN equal to itself.
bool same_bits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// Why the field's value is none its screens store, or nothing.
class FieldCheck {
 public:
  // Keeps a reference, so the record must outlive the check.
  FieldCheck(const SharedRecord& record, bool saved_as_start_up_began)
      : r_(record), start_up_began_(saved_as_start_up_began) {}

  std::optional<std::string_view> operator()(const TextField& field) const {
    const std::string& text = field.of(r_);
    // An empty text is settled by its first state alone; the field's list of values is not
    // consulted.
    if (text.empty()) {
      if (may_be_unwritten(field.first_state)) return std::nullopt;
      return "empty, though written by now";
    }
    // Counts characters, not bytes: an "é" stored as two bytes takes one place.
    if (screen_length(text) > field.width) return "text wider than its place on the screen";
    return std::visit(Overloaded{
                          [&](const OneOf& values) -> std::optional<std::string_view> {
                            if (std::ranges::find(values.texts, text) != values.texts.end())
                              return std::nullopt;
                            return "not a text its screens store";
                          },
                          [&](const TypedText&) -> std::optional<std::string_view> {
                            // Passing the text through the form again must leave it unchanged.
                            if (projection::form_text(text) == text) return std::nullopt;
                            return "not a text the form keeps as typed";
                          },
                          [&](const FollowsText& follows) -> std::optional<std::string_view> {
                            if (follows.text(r_) == text) return std::nullopt;
                            return "not the text the fields it follows give";
                          },
                      },
                      field.values);
  }

  std::optional<std::string_view> operator()(const SingleField& field) const {
    const float value = field.of(r_);
    return std::visit(Overloaded{
                          [&](const Within& within) -> std::optional<std::string_view> {
                            if (within.range.contains(value)) return std::nullopt;
                            // Only needed where the range leaves out 0. The bit test keeps -0.0
                            // from counting as unwritten.
                            if (same_bits(value, 0) && may_be_unwritten(field.first_state))
                              return std::nullopt;
                            return "out of its range";
                          },
                          [&](const AnyFinite&) -> std::optional<std::string_view> {
                            if (std::isfinite(value)) return std::nullopt;
                            return "not a finite number";
                          },
                          [&](const FollowsSingle& follows) -> std::optional<std::string_view> {
                            // No first state is considered: even a 0 has to be what the source
                            // field gives.
                            if (same_bits(follows.value(r_), value)) return std::nullopt;
                            return "not the value the field it follows gives";
                          },
                      },
                      field.values);
  }

  std::optional<std::string_view> operator()(const IntegerField&) const { return std::nullopt; }

  template <class Table>
  std::optional<std::string_view> operator()(const TableField<Table>& field) const {
    const std::optional<Table>& table = field.of(r_);
    if (!table) return std::nullopt;
    // The fill function writes into a whole record, so a scratch one receives the reference table.
    SharedRecord filled;
    field.fill(filled);
    // Compared by their bits: a value that is not a number equals nothing. Arrays of floats have no
    // padding, so their bytes are their values.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    if (std::memcmp(&*table, &*field.of(filled), sizeof(Table)) == 0) return std::nullopt;
    return "not the table its program fills";
  }

 private:
  bool may_be_unwritten(FirstState first_state) const {
    switch (first_state) {
      case FirstState::until_written:
        return true;
      case FirstState::before_start:
        return start_up_began_;
      case FirstState::before_tables:
        // One table present is enough to end the first state.
        return !r_.table_a && !r_.table_b;
    }
    return false;
  }

  const SharedRecord& r_;
  bool start_up_began_;
};

// Table order alone would not do: sector_ground stands before wind_to_3m, so a damaged direction
// could be reported as a wrong sector.
bool follows_another(const RecordField& field) {
  if (const auto* text = std::get_if<TextField>(&field))
    return std::holds_alternative<FollowsText>(text->values);
  if (const auto* single = std::get_if<SingleField>(&field))
    return std::holds_alternative<FollowsSingle>(single->values);
  return false;
}

}  // namespace

std::optional<std::string> implausible_value(const SavedRun& run) {
  const FieldCheck check(run.record, program_named(run.program) == ProgramId::start);
  // The fields that follow others last, so that a damaged source is named as such.
  for (bool following : {false, true})
    for (const RecordField& field : record_fields())
      if (follows_another(field) == following)
        if (std::optional<std::string_view> fault = std::visit(check, field))
          return std::string(field_name(field)) + ": " + std::string(*fault);
  // Both bounds are inclusive. Two comparisons avoid taking an absolute value, which overflows for
  // the least int64_t.
  if (run.clock_offset_seconds < -RunClock::max_offset_seconds ||
      run.clock_offset_seconds > RunClock::max_offset_seconds)
    return "clock_offset_seconds: beyond any date the start-up takes";
  return std::nullopt;
}

}  // namespace zq
