#pragma once
// What a command writes to its standard output and standard error: its answers, its messages and
// the end of a run. Straight to the descriptors with write(2), each text in one piece: no C++
// stream, whose locale and buffers every start of the programs would set up.

#include <unistd.h>

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace zq {

// The system's write(2), or a stand-in for it that a test makes fail.
using WriteCall = ssize_t (*)(int fd, const void* bytes, std::size_t count);

// Writes all of the bytes, going on after a short write and a signal. False when the descriptor
// takes no more (errno says why).
bool write_all(int fd, std::string_view bytes, WriteCall write = ::write);

// The parts, joined, to standard output in one write where it takes it whole. False on an error.
bool write_output(std::initializer_list<std::string_view> parts);

// The parts, joined, to standard error: a message, which has nowhere else to go if it fails.
void write_error(std::initializer_list<std::string_view> parts);

}  // namespace zq
