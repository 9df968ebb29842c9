#pragma once
// What a run needs of the terminal before it takes it over, and what gives it
// back after a crash. Kept apart from the drawing: the terminal description's
// header defines names that would clash with it.

#include <string>

namespace zq {

// Throws std::runtime_error, in one line naming what is missing, when the run could
// not be shown: input or output not a terminal, or a terminal that reports no size.
void refuse_unusable_terminal();

// The same, once the terminal description is read, for a type unable to place the cursor.
void refuse_terminal_without_cursor_moves();

// "cannot use the terminal type ..." with the name in TERM.
std::string unusable_terminal_type();

// Once the terminal is set up: a string of the terminal description as the terminal is to be
// sent it, through the library's padding-aware output (its delays become pad characters, or
// nothing where the terminal needs none).
std::string padded(const char* text);

// Once the terminal is set up: attributes off, the cursor shown, the keypad and the
// alternate screen left.
std::string crash_restore_sequence();

}  // namespace zq
