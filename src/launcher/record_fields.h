#pragma once
// The shared record's fields, each described once: the name the saved run gives it, where it
// lives in the record, the widest text it may hold and the values its screens can store. The
// saved run writes and reads the record by this table, and a resumed run is held to it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "record/range.h"
#include "record/record.h"

namespace zq {

// When a field may still hold its first state (0, the empty text): a run saved before the field
// was first written.
enum class FirstState {
  until_written,
  // Written before any program but ZQSTART runs, and by ZQSTART first: only in a run saved as
  // ZQSTART began.
  before_start,
  // Written together with table_a and table_b on a first assessment: only while they are absent.
  before_tables,
};

// ---- what a text field can hold, besides its first state

struct OneOf {
  std::vector<std::string_view> texts;
};
// What the manual-input form keeps of a typed text: printable characters, at most the width.
struct TypedText {};
// The text derived from other fields of the record whenever those are written.
struct FollowsText {
  std::string_view (*text)(const SharedRecord&);
};

struct TextField {
  std::string_view name;
  std::string SharedRecord::*member;
  std::size_t width;  // in characters, as the screen shows them
  std::variant<OneOf, TypedText, FollowsText> values;
  FirstState first_state = FirstState::until_written;

  template <class Record>
  auto& of(Record& r) const {
    return r.*member;
  }
};

// ---- what a single can hold, besides its first state where it follows no other field

struct Within {
  Range range;
};
// Any finite single: a screen that reads the number as typed (or computes from one) stores it.
struct AnyFinite {};
// The value derived from another field whenever that is written, to the bit.
struct FollowsSingle {
  float (*value)(const SharedRecord&);
};

struct SingleField {
  std::string_view name;
  float SharedRecord::*member = nullptr;
  // Or one element of an array member.
  Concentrations SharedRecord::*array = nullptr;
  std::size_t index = 0;
  std::variant<Within, AnyFinite, FollowsSingle> values;
  FirstState first_state = FirstState::until_written;

  template <class Record>
  auto& of(Record& r) const {
    return array ? (r.*array)[index] : r.*member;
  }
};

// Any 16-bit integer: the manual-input form reads the exposure limits as typed.
struct IntegerField {
  std::string_view name;
  int16_t SharedRecord::*member;

  template <class Record>
  auto& of(Record& r) const {
    return r.*member;
  }
};

// Absent until its program creates it, then always exactly as that program fills it.
template <class Table>
struct TableField {
  std::string_view name;
  std::optional<Table> SharedRecord::*member;
  void (*fill)(SharedRecord&);

  template <class Record>
  auto& of(Record& r) const {
    return r.*member;
  }
};

using RecordField = std::variant<TextField, SingleField, IntegerField, TableField<ConcentrationTable>,
                                 TableField<FieldTable>>;

// Every field in the record's declared order, which is the saved run's order.
std::span<const RecordField> record_fields();

// The field's name.
std::string_view field_name(const RecordField& field);

// Calls visit(name, value) for every field in order, the value a reference into the record.
template <class Record, class Visitor>
void visit_fields(Record& record, Visitor&& visit) {
  for (const RecordField& field : record_fields())
    std::visit([&](const auto& f) { visit(f.name, f.of(record)); }, field);
}

}  // namespace zq
