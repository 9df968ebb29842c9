#pragma once
// Keys as the programs see them: a code page 437 character code (0..255),
// Enter, Backspace, or one of the function keys F1..F10.

namespace zq {

using Key = int;

inline constexpr Key key_backspace = 8;
inline constexpr Key key_enter = 13;
inline constexpr Key key_space = ' ';
inline constexpr Key function_key_base = 0x100;
constexpr Key function_key(int n) { return function_key_base + n; }
inline constexpr Key key_f1 = function_key(1);
inline constexpr Key key_f2 = function_key(2);
inline constexpr Key key_f3 = function_key(3);
inline constexpr Key key_f10 = function_key(10);
// Not a key: in a test script it lets the next timer deadline pass.
inline constexpr Key key_tick = 0x200;

constexpr bool is_printable(Key k) { return k >= 32 && k <= 255 && k != 127; }
constexpr bool is_yes(Key k) { return k == 'Y' || k == 'y'; }
constexpr bool is_no(Key k) { return k == 'N' || k == 'n'; }

}  // namespace zq
