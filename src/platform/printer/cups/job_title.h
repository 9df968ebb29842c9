#pragma once
// The title of a CUPS job, as the queue and the printed banner show it.

#include <string>
#include <string_view>

namespace zq {

// A printed unit's heading (the double-width lines above its rule, else its first printed line)
// and the run's time; no control characters, whatever the paper held.
std::string cups_job_title(std::string_view unit, std::string_view run_time);

}  // namespace zq
