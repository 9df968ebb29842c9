#include "bench/stream_replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq::bench {
namespace {

constexpr std::int64_t ms = 1'000'000;

// A stream of 3 x 10 on xterm-256color that enters the alternate screen and hides the cursor
// before the animation begins at 1 ms; the display shows a frame every 1/60 s from then.
TEST(LeastAtDisplayRate, CountsTheFramesADisplayShows) {
  const TerminalOffer xterm = TerminalOffer::of("xterm-256color");
  struct Timed {
    std::int64_t at;
    std::string bytes;
  };
  const struct {
    const char* what;
    std::vector<Timed> writes;
    StreamBytes figures;
  } cases[] = {
      {"a write in each of two frames", {{2 * ms, "x"}, {20 * ms, "y"}}, {2, 2, 2, {}}},
      {"a change undone within its frame is never shown",
       {{2 * ms, "x\x1b[1;1H"}, {3 * ms, " \x1b[1;1H"}},
       {14, 0, 0, {}}},
      {"leaving the alternate screen ends it: the main screen after is no frame",
       {{2 * ms, "x"}, {20 * ms, "\x1b[?1049l"}, {21 * ms, "bye\r\n"}},
       {1, 1, 1, {}}},
      {"the same within one frame",
       {{2 * ms, "x"}, {3 * ms, "\x1b[?1049l"}, {4 * ms, "bye\r\n"}},
       {1, 1, 1, {}}},
  };
  for (const auto& c : cases) {
    std::string stream = "\x1b[?1049h\x1b[?25l";
    std::vector<Write> writes = {{0, stream.size()}};
    for (const Timed& write : c.writes) {
      stream += write.bytes;
      writes.push_back({write.at, write.bytes.size()});
    }
    const StreamBytes figures = least_at_display_rate(xterm, stream, writes, 3, 10, 1 * ms, 40 * ms);
    EXPECT_EQ(figures.sent, c.figures.sent) << c.what;
    EXPECT_EQ(figures.least, c.figures.least) << c.what;
    EXPECT_EQ(figures.screens, c.figures.screens) << c.what;
  }
}

// Each screen with the bytes of the writes that made it, those that changed nothing seen since the
// screen before included; the writes that enter and leave the alternate screen, and those before the
// first screen, are no screen's.
TEST(LeastOfEveryWrite, CountsEachScreenWithTheWritesThatMadeIt) {
  const TerminalOffer xterm = TerminalOffer::of("xterm-256color");
  const std::vector<std::string> parts = {"\x1b[?1049h", "\x1b[1;1H",   "ab", "\x1b[1;3H",
                                          "c",           "\x1b[?1049l", "bye"};
  std::string stream;
  std::vector<Write> writes;
  for (const std::string& part : parts) {
    stream += part;
    writes.push_back({0, part.size()});
  }
  const StreamBytes figures = least_of_every_write(xterm, stream, writes, 3, 10);
  EXPECT_EQ(figures.sent, stream.size());
  EXPECT_EQ(figures.least, 3u);
  EXPECT_EQ(figures.screens, 2u);
  EXPECT_EQ(figures.each, (std::vector<ScreenBytes>{{2, 2}, {7, 1}}));
}

}  // namespace
}  // namespace zq::bench
