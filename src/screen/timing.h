#pragma once
// Wall-clock lengths of counted pauses, animation frames and timer periods,
// all multiplied by the time scale setting (0 makes them take no time).

#include <chrono>

namespace zq {

using Duration = std::chrono::steady_clock::duration;

struct Timing {
  double scale = 1.0;

  // One count of a counted pause: 19899 counts show a message for about three seconds.
  static constexpr std::chrono::microseconds count_length{150};
  // One frame of an animation loop that would otherwise be too fast to see.
  static constexpr std::chrono::microseconds frame_length{1000};
  // How often a display shows a new picture (60 a second): animation frames shorter than this
  // are all drawn, but not all sent to the terminal.
  static constexpr std::chrono::microseconds display_frame_length{16667};

  Duration counts(long n) const;
  Duration animation_frames(long n) const;
  // Scaled too, so that a run at another time scale sends the same frames.
  Duration display_frame() const;
  Duration seconds(double s) const;
};

}  // namespace zq
