#pragma once
// The paper a printer stream comes out on: pages of 66 lines of 80 columns
// (10 characters per inch, 6 lines per inch on 11-inch forms), each cell one
// code page 437 character with its ribbon colour, width and height.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zq::zqprint {

inline constexpr int page_columns = 80;
inline constexpr int page_lines = 66;

struct Cell {
  uint8_t code = ' ';        // code page 437
  uint8_t ribbon = 0;        // ribbon colour: 0 black, 1 magenta, 2 cyan, 5 orange
  bool wide = false;         // a double-width character; it covers the next cell too
  bool covered = false;      // the right half of the double-width character before it
  bool superscript = false;  // small and raised
  bool inked() const { return code != ' '; }
  bool operator==(const Cell&) const = default;
};

using Line = std::array<Cell, page_columns>;

struct Page {
  std::vector<Line> lines;  // from the top down to the last line the head reached
  bool ended = false;       // ejected, by a form feed or by running past the last line
  // The index of the last line holding ink, if any.
  std::optional<int> last_inked_line() const;
};

// A byte the reader does not understand: the stream is not a printer stream.
struct StreamError {
  std::size_t offset;
  uint8_t byte;
};

struct Paper {
  std::vector<Page> pages;  // never empty: the last one is the page in the printer
  int head_line = 0;        // where the print head is on the last page; the lines above it are done
  int skipped_escapes = 0;  // escape sequences the reader does not act on
  std::size_t first_skipped_offset = 0;
  std::optional<StreamError> error;  // set when reading stopped at a byte it does not understand
  std::size_t held_back = 0;         // bytes at the end that begin an escape sequence not yet complete

  // The pages that come out of the printer: the ejected ones, and the one in it when it holds ink.
  std::vector<const Page*> printed_pages() const;
};

}  // namespace zq::zqprint
