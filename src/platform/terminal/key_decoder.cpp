#include "platform/terminal/key_decoder.h"

#include "text/cp437.h"

namespace zq {

namespace {

constexpr char32_t escape = 27;
constexpr char32_t bell = 7;
constexpr char32_t delete_char = 127;
// A sequence that runs on without end is still one key; past this it is ended by force.
constexpr std::size_t longest_sequence = 4096;

bool is_intermediate(char32_t ch) { return ch >= 0x20 && ch <= 0x2F; }
bool is_parameter(char32_t ch) { return ch >= 0x30 && ch <= 0x3F; }
// Esc ] (operating system command), Esc P (device control), Esc X, Esc ^, Esc _:
// strings that run to a string terminator.
bool opens_control_string(char32_t ch) {
  return ch == ']' || ch == 'P' || ch == 'X' || ch == '^' || ch == '_';
}

}  // namespace

std::optional<Key> KeyDecoder::next_key() {
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::end_sequence() {
  state_ = State::ground;
  length_ = 0;
  emit(key_other);
}

void KeyDecoder::put_key(Key key) {
  if (in_sequence()) time_out();
  emit(key);
}

void KeyDecoder::time_out() {
  if (state_ == State::ground) return;
  if (state_ == State::escape) {
    state_ = State::ground;
    length_ = 0;
    emit(key_escape);
    return;
  }
  end_sequence();
}

void KeyDecoder::put(char32_t ch) {
  if (state_ != State::ground && ++length_ > longest_sequence) end_sequence();
  switch (state_) {
    case State::ground:
      put_in_ground(ch);
      return;
    case State::escape:
      if (ch == '[') {
        state_ = State::csi_first;
      } else if (ch == 'O') {
        state_ = State::single_shift;
      } else if (opens_control_string(ch)) {
        state_ = State::control_string;
      } else if (is_intermediate(ch)) {
        state_ = State::escape_middle;
      } else if (ch < 0x20) {
        // Esc, then a control character of its own: the Esc key, then that key.
        time_out();
        put_in_ground(ch);
      } else {
        end_sequence();  // Esc and one character: the key held with Alt
      }
      return;
    case State::escape_middle:
      if (!is_intermediate(ch)) end_sequence();
      return;
    case State::csi_first:
      if (ch == '[') {
        state_ = State::csi_bracket;
        return;
      }
      state_ = State::csi;
      [[fallthrough]];
    case State::csi:
      if (!is_parameter(ch) && !is_intermediate(ch)) {
        // A final character ends the sequence; anything else breaks it off, and is part of it.
        end_sequence();
      }
      return;
    case State::csi_bracket:
    case State::single_shift:
      end_sequence();
      return;
    case State::control_string:
      if (ch == bell) end_sequence();
      if (ch == escape) state_ = State::control_string_escape;
      return;
    case State::control_string_escape:
      // Esc backslash is the string terminator; any other Esc ends the string too.
      end_sequence();
      if (ch != '\\') put(escape), put(ch);
      return;
  }
}

void KeyDecoder::put_in_ground(char32_t ch) {
  if (ch == escape) {
    state_ = State::escape;
    length_ = 0;
    return;
  }
  if (ch == '\r' || ch == '\n') return emit(key_enter);
  if (ch == delete_char || ch == key_backspace) return emit(key_backspace);
  if (ch == 0) return emit(key_other);
  if (ch < 0x20) return emit(static_cast<Key>(ch));  // Tab, Ctrl-A and the other control keys
  Key code = cp437_from_unicode(ch);
  // A character the PC has no code for, or one whose code is a control code
  // (it would act as Enter or Backspace), is still a key.
  if ((code == '?' && ch != '?') || !is_printable(code)) return emit(key_other);
  emit(code);
}

}  // namespace zq
