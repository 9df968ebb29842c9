#pragma once
// The screens of the scripted run, played on the headless backend, and the
// least bytes a renderer must send to change a terminal from one screen to the
// next: the visible cells that changed, one cursor move per run of them, one
// attribute or colour change per change, the cursor where asked.

#include <cstddef>
#include <vector>

#include "platform/terminal/painter.h"
#include "screen/screen.h"

namespace zq::bench {

std::vector<Screen> screens_of_the_scripted_run();

class LeastBytes {
 public:
  LeastBytes(const TerminalCodes& codes, const terminal_tables::Palette& palette)
      : codes_(codes), palette_(palette) {}
  // From the screen before (none: a terminal just set up) to the next one.
  std::size_t bytes(const Screen* before, const Screen& after);

 private:
  terminal_tables::Rendition of(const Cell& c) const;

  const TerminalCodes& codes_;
  const terminal_tables::Palette& palette_;
  terminal_tables::Rendition pen_;
  bool cursor_shown_ = true;  // as a terminal starts
};

// The sum of the least over every screen of the run, in order.
std::size_t least_bytes_of(const std::vector<Screen>& screens);

}  // namespace zq::bench
