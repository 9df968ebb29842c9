#pragma once
// The start-up program's acceptance of a typed date "mo/da/yr".

#include <string_view>

namespace zq::start {

// The five position tests, in order: the last two characters, position 6,
// position 4, position 3 and the first two characters. A text compares below
// "A" when it holds no letter there; positions beyond the end are empty.
bool date_text_accepted(std::string_view typed);  // UTF-8

}  // namespace zq::start
