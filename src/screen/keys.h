#pragma once
// Keys as the programs see them: a code page 437 character code (32..255), a
// control key (Enter, Backspace, Tab, Esc, Ctrl and a letter: codes 1..31), one
// of the function keys F1..F10, or any other key.

namespace zq {

using Key = int;

inline constexpr Key key_backspace = 8;
inline constexpr Key key_enter = 13;
inline constexpr Key key_escape = 27;
inline constexpr Key key_space = ' ';
inline constexpr Key function_key_base = 0x100;
constexpr Key function_key(int n) { return function_key_base + n; }
inline constexpr Key key_f1 = function_key(1);
inline constexpr Key key_f2 = function_key(2);
inline constexpr Key key_f3 = function_key(3);
inline constexpr Key key_f10 = function_key(10);
// A key that stands for no character and is none of F1..F10: a cursor or editing
// key, F11, F12, any escape sequence the system gives no meaning. A wait for any
// key takes it; a question refuses it.
inline constexpr Key key_other = function_key_base + 0x7F;
// Not a key: in a test script it lets the next timer deadline pass.
inline constexpr Key key_tick = 0x200;

// Keys typed while no prompt reads them wait in a buffer of this many, as the PC's
// keyboard buffer held them; one more is dropped with a beep.
inline constexpr int keyboard_buffer_size = 15;

constexpr bool is_printable(Key k) { return k >= 32 && k <= 255 && k != 127; }
constexpr bool is_yes(Key k) { return k == 'Y' || k == 'y'; }
constexpr bool is_no(Key k) { return k == 'N' || k == 'n'; }

}  // namespace zq
