#include "screen/timing.h"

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

}  // namespace zq
