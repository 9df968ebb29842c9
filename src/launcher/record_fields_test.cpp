#include "launcher/record_fields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "text/cp437.h"

namespace zq {

// The number of members of an aggregate: the most initialisers it takes. An initialiser that
// converts to any member's type leaves no room for brace elision into the array members.
// Outside the anonymous namespace: its conversion is only ever named, never defined or called.
struct AnyMember {
  template <class T>
  operator T() const;
};

namespace {

template <std::size_t>
using Initialiser = AnyMember;

template <class T, std::size_t... I>
constexpr bool takes_initialisers(std::index_sequence<I...>) {
  return requires { T{Initialiser<I>{}...}; };
}

template <class T, std::size_t N = 0>
constexpr std::size_t member_count() {
  if constexpr (takes_initialisers<T>(std::make_index_sequence<N + 1>{}))
    return member_count<T, N + 1>();
  else
    return N;
}

// A resumed run reads back only what the table names: a member it forgets would silently
// start afresh, a value it names twice would hide another.
TEST(RecordFields, NameEveryValueOfTheRecordOnce) {
  SharedRecord record;
  const auto* begin = reinterpret_cast<const char*>(&record);
  std::set<const void*> values, members;
  std::set<std::string_view> names;
  for (const RecordField& field : record_fields()) {
    std::visit(
        [&](const auto& f) {
          const auto& value = f.of(record);
          const auto* at = reinterpret_cast<const char*>(&value);
          EXPECT_TRUE(at >= begin && at + sizeof value <= begin + sizeof record) << f.name;
          values.insert(&value);
          if constexpr (std::is_same_v<std::decay_t<decltype(f)>, SingleField>)
            members.insert(f.array ? static_cast<const void*>(&(record.*f.array)) : &value);
          else
            members.insert(&value);
        },
        field);
    names.insert(field_name(field));
  }
  EXPECT_EQ(record_fields().size(), 58u);
  EXPECT_EQ(values.size(), record_fields().size());
  EXPECT_EQ(names.size(), record_fields().size());
  EXPECT_EQ(members.size(), member_count<SharedRecord>());
}

// Every text a screen stores fits the field's place on the screen.
TEST(RecordFields, EveryListedTextFitsItsWidth) {
  for (const RecordField& field : record_fields()) {
    const auto* text = std::get_if<TextField>(&field);
    if (!text) continue;
    EXPECT_LE(text->width, max_text_field_length) << text->name;
    if (const auto* one_of = std::get_if<OneOf>(&text->values)) {
      for (std::string_view value : one_of->texts) EXPECT_LE(screen_length(value), text->width) << text->name;
    }
  }
}

}  // namespace
}  // namespace zq
