#pragma once
// The title of a CUPS job, as the queue and the printed banner show it.

#include <string>
#include <string_view>

namespace zq {

// "HEADING - run of RUN_TIME", with "EXERCISE - " before it for an exercise's unit. The heading
// is what the unit is about: its double-width heading lines; else, on a copy of the screen, its
// lines above the first rule under them, without the date and time and the exercise mark; else
// its first such line; words one space apart, no control characters, whatever the paper held.
std::string cups_job_title(std::string_view unit, std::string_view run_time, bool exercise);

}  // namespace zq
