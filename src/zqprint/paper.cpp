/*
 * Finds the ink on a page and, from that, the printed pages: an ejected page counts even when
 * blank, the one still in the printer only with ink.
 */
#include "zqprint/paper.h"

#include <algorithm>

namespace zq::zqprint {

std::optional<int> Page::last_inked_line() const {
  for (int line = static_cast<int>(lines.size()) - 1; line >= 0; --line)
    if (std::ranges::any_of(lines[line], &Cell::inked)) return line;
  return std::nullopt;
}

std::vector<const Page*> Paper::printed_pages() const {
  std::vector<const Page*> printed;
  // The pointers lead into `pages`, so they hold only while this Paper lives unchanged.
  for (const Page& page : pages)
    if (page.ended || page.last_inked_line()) printed.push_back(&page);
  return printed;
}

}  // namespace zq::zqprint
