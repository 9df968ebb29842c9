#pragma once
// Outside input (a file's line, a setting, an argument, a log's bytes) quoted in a message for a
// terminal: nothing in it may steer the terminal or hide what follows, and a huge value must not
// make a huge message.

#include <cstddef>
#include <string>
#include <string_view>

namespace zq {

// How much of a quoted value a message shows.
inline constexpr std::size_t quoted_characters = 60;
// A path is shown whole as long as a path can be.
inline constexpr std::size_t path_characters = 4096;

// The text with every control character (C0, DEL, C1 as U+0080..U+009F), every character that
// reorders or breaks a line (the bidirectional controls, U+2028, U+2029) and every byte that is
// not part of valid UTF-8 shown as "?"; past `most` characters it is cut and ends in "...".
std::string shown_safely(std::string_view text, std::size_t most = quoted_characters);

// A line of JSON (a value a parser took) with the same value for a terminal: each character that
// steers it written as its \u escape (they can stand only inside strings), a tab or carriage
// return between the tokens as a space, and a byte that is not UTF-8 as "?".
std::string json_shown_safely(std::string_view json);

// Whether shown_safely would show the whole text as it is (its length aside).
bool shows_as_is(std::string_view text);

}  // namespace zq
