#pragma once
// Reads the stream the programs send to the printer (code page 437 text, CR LF
// line ends, the printer's control codes) onto paper, as the printer would
// print it.

#include <string_view>

#include "zqprint/paper.h"

namespace zq::zqprint {

// Whether the bytes are the whole stream, or what has been printed so far of
// one that may still grow: then an escape sequence cut off at the end is held
// back for the next read instead of being skipped.
enum class StreamEnd { complete, may_grow };

// Understood: printable characters (32 and up, but 127), CR, LF, HT, FF, SO
// (double width to the end of the line), DC4 (double width off) and ESC
// sequences: ESC r n ribbon colour, ESC S 0 superscript on, ESC T off, ESC @
// reset. Any other escape sequence is skipped and counted. Reading stops at
// any other control byte: Paper::error tells which and where.
Paper read_stream(std::string_view bytes, StreamEnd end = StreamEnd::complete);

}  // namespace zq::zqprint
