#include "record/record.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace zq {
namespace {

// The number of members of an aggregate: the most initialisers it takes. None of the
// record's members is itself an aggregate, so no brace elision can stretch the count.
struct AnyMember {
  template <class T>
  operator T() const;
};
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

// A resumed run reads back only what visit_fields names: a member it forgets would silently
// start afresh, a member it names twice would hide another.
TEST(SharedRecord, VisitFieldsNamesEveryMemberOnce) {
  SharedRecord record;
  std::set<const void*> members;
  std::set<std::string> names;
  std::size_t visits = 0;
  const auto* begin = reinterpret_cast<const char*>(&record);
  visit_fields(record, [&](std::string_view name, const auto& member) {
    ++visits;
    const auto* at = reinterpret_cast<const char*>(&member);
    EXPECT_TRUE(at >= begin && at + sizeof member <= begin + sizeof record) << name;
    members.insert(&member);
    names.emplace(name);
  });
  EXPECT_EQ(visits, member_count<SharedRecord>());
  EXPECT_EQ(members.size(), visits);
  EXPECT_EQ(names.size(), visits);
}

}  // namespace
}  // namespace zq
