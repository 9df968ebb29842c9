#pragma once
// The keys of an unattended run, as a trainer or a bug report writes them: one
// key to a token, tokens apart by blanks; a token that begins with "#" begins a
// comment, to the end of the line.
// A token is a key's name (SPACE, ENTER, ESC, BACKSPACE, TAB, F1..F10, the keys
// the programs give no meaning: UP, DOWN, LEFT, RIGHT, HOME, END, PGUP, PGDN,
// INSERT, DELETE, F11, F12; in any case), WAIT (the time to the next timer
// passes: a plume display's advance, the demonstration's next picture), one
// character, text in double quotes (each character one key, blanks included), or
// text without letters (4.5, 06-15-1994). Any other word is no key, so that a
// misspelt name is not typed as text.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "screen/keys.h"

namespace zq {

struct KeyScriptError {
  int line;           // 1-based
  std::string token;  // as written, shown safely (text/shown_safely.h)
  std::string reason;
};

std::variant<std::vector<Key>, KeyScriptError> read_key_script(std::string_view text);

}  // namespace zq
