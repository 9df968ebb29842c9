#pragma once
// A program's terminal stream read back with libvterm, cut where the program's
// own writes ended (the marks bench/write_marks.cpp records), and the least
// bytes of the screens it showed: after each write, or as a display showing 60
// frames a second would have seen them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/least_bytes.h"

struct VTerm;
struct VTermScreen;

namespace zq::bench {

struct Write {
  std::int64_t nanoseconds;  // the monotonic clock when it had been written
  std::size_t bytes;
};

// The marks file; throws std::runtime_error when the marks do not add up to `stream_size`.
std::vector<Write> read_write_marks(const std::filesystem::path& file, std::size_t stream_size);

class Replay {
 public:
  Replay(int rows, int columns);
  ~Replay();
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  void feed(std::string_view bytes);
  Grid grid() const;
  bool alternate_screen() const { return alternate_screen_; }

 private:
  VTerm* vterm_;
  VTermScreen* screen_;
  int rows_, columns_;
  bool alternate_screen_ = false;
  bool cursor_visible_ = true;
  friend struct ReplayCallbacks;
};

// One screen: the bytes of the writes that made it (those that changed nothing seen since the
// screen before included) and the least for it.
struct ScreenBytes {
  std::size_t sent = 0;
  std::size_t least = 0;
  bool operator==(const ScreenBytes&) const = default;
};

struct StreamBytes {
  std::size_t sent = 0;   // bytes of the stream
  std::size_t least = 0;  // the least for the screens it showed
  std::size_t screens = 0;
  std::vector<ScreenBytes> each;  // screen by screen, where counted
};

// Every screen shown on the alternate screen, write by write. The writes that enter or leave it
// are the terminal's set-up: in the stream's bytes, but no screen's.
StreamBytes least_of_every_write(const TerminalOffer& offer, std::string_view stream,
                                 const std::vector<Write>& writes, int rows, int columns);

// The writes made from `from` to `to` (monotonic nanoseconds), against the least for the
// frames a 60 Hz display shows of them: the screen at each frame, and at `to`. An animation
// that ends the run ends where the terminal leaves the alternate screen.
StreamBytes least_at_display_rate(const TerminalOffer& offer, std::string_view stream,
                                  const std::vector<Write>& writes, int rows, int columns, std::int64_t from,
                                  std::int64_t to);

}  // namespace zq::bench
