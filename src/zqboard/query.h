#pragma once
// The values a request may carry, read strictly: a run id, a 1-based index, a token. Whatever a
// request sends is checked here before anything looks it up; nothing of it names a file.

#include <optional>
#include <string>
#include <string_view>

namespace zq::zqboard {

// A run id as the log writes it: exactly 32 lower-case hex digits.
std::optional<std::string> run_id_value(std::string_view text);

// An index from 1 to `largest`, in decimal digits only (no sign, no blanks, no leading zero).
std::optional<int> index_value(std::string_view text, int largest);

// Whether `given` is the token, compared in a time that does not depend on where they differ.
bool token_matches(std::string_view given, std::string_view token);

// The token of an "Authorization: Bearer TOKEN" header's value, if it is one.
std::optional<std::string_view> bearer_token(std::string_view authorization);

}  // namespace zq::zqboard
