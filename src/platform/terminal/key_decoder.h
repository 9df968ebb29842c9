#pragma once
// Turns what a terminal sends into the keys the programs read. Every key is one
// key: a character, a control character, or a whole escape sequence (a cursor
// or editing key, a function key the terminal library did not recognise, a
// control string pasted by mistake); no piece of a sequence is ever an answer.

#include <cstddef>
#include <deque>
#include <optional>

#include "screen/keys.h"

namespace zq {

class KeyDecoder {
 public:
  // The next character from the terminal, as a Unicode code point.
  void put(char32_t ch);
  // A key the terminal library recognised by itself.
  void put_key(Key key);
  // Nothing more came within the escape delay: an unfinished sequence ends here
  // (a lone Esc is the Esc key).
  void time_out();
  // True while a sequence has begun and waits for its next character.
  bool in_sequence() const { return state_ != State::ground; }
  std::optional<Key> next_key();

 private:
  enum class State {
    ground,
    escape,          // after Esc
    escape_middle,   // Esc and intermediate characters, waiting for the final one
    csi_first,       // Esc [
    csi,             // Esc [ and parameters, waiting for the final character
    csi_bracket,     // Esc [ [: one more character ends it (the Linux console's F1 to F5)
    single_shift,    // Esc O: one more character ends it
    control_string,  // Esc ] and the like, ended by BEL or Esc backslash
    control_string_escape,
  };
  void put_in_ground(char32_t ch);
  void end_sequence();
  void emit(Key key) { keys_.push_back(key); }

  State state_ = State::ground;
  std::size_t length_ = 0;  // characters of the sequence so far
  std::deque<Key> keys_;
};

}  // namespace zq
