/*
 * Turns counts, frames and seconds into clock durations, all multiplied by one scale that the
 * environment may set.
 */
#include "screen/timing.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace zq {

namespace {
Duration scaled(std::chrono::duration<double, std::micro> d, double scale) {
  return std::chrono::duration_cast<Duration>(d * scale);
}
}  // namespace

Duration Timing::counts(long n) const { return scaled(count_length * static_cast<double>(n), scale); }
Duration Timing::animation_frames(long n) const {
  return scaled(frame_length * static_cast<double>(n), scale);
}
Duration Timing::display_frame() const { return scaled(display_frame_length, scale); }
Duration Timing::seconds(double s) const {
  return scaled(std::chrono::duration<double, std::micro>(s * 1e6), scale);
}

Timing Timing::from_environment() {
  Timing t;
  if (const char* text = std::getenv("ZEPHRAX_TIME_SCALE")) {
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // The whole text must be a number: "2x" stops short of the end and an empty text takes
    // nothing. Either one, or a value above 1000, leaves the scale at 1.
    if (end != text && *end == '\0' && std::isfinite(value) && value >= 0 && value <= 1000) t.scale = value;
  }
  return t;
}

}  // namespace zq
