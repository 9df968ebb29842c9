#pragma once
// The scripted run the benchmarks measure: start-up, the default meteorology
// confirmed, each design-basis accident to its printed result, and the stop.
// Each step waits for its prompt on the screen, then types its keys.

#include <string_view>

namespace zq::bench {

struct Step {
  std::string_view prompt;
  std::string_view keys;
};

inline constexpr Step scripted_run[] = {
    {"***  PRESS SPACE BAR TO CONTINUE  ***", " "},
    {"Are these correct? (Y/N)", "y"},
    {"***  PRESS SPACE BAR TO CONTINUE.  ***", " "},
    {"CHOICE ?", "2"},
    {"CHOICE (Y/N) ?", "y"},
    {"*** PRESS SPACE BAR TO CONTINUE. ***", " "},
    {"Press any key to continue.", " "},
    {"THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT.", " "},
    {"** DEFAULT VALUES **", "y"},
    {"THIS SECTION ALLOWS YOU TO SELECT", " "},
    {"1.  Design Basis Accidents", "1"},
    {"1.  AHF Transfer Break", "1"},
    {"AHF TRANSFER BREAK (ELEVATED RELEASE)", " "},
    {"OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES", " "},
    {"Do you want to calculate off-centerline dose rates?", "n"},
    {"Do you want to display plume location and travel?", "n"},
    {"' to recalculate, `", "r"},
    {"CHOOSE A LOCATION IN WHICH TO BEGIN THE RECALCULATION.", "3"},
    {"1.  AHF Transfer Break", "2"},
    {"NH3 TRANSFER BREAK (ELEVATED RELEASE)", " "},
    {"OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES", " "},
    {"Do you want to calculate off-centerline dose rates?", "n"},
    {"Do you want to display plume location and travel?", "n"},
    {"' to recalculate, `", "r"},
    {"CHOOSE A LOCATION IN WHICH TO BEGIN THE RECALCULATION.", "3"},
    {"1.  AHF Transfer Break", "3"},
    {"AHF CHEMICAL TANK RUPTURE (GROUND RELEASE)", " "},
    {"OFFSITE DOSE PROJECTION FOR GROUND RELEASE USING DEFAULT VALUES", " "},
    {"Do you want to calculate off-centerline dose rates?", "n"},
    {"Do you want to display plume location and travel?", "n"},
    {"' to recalculate, `", "r"},
    {"CHOOSE A LOCATION IN WHICH TO BEGIN THE RECALCULATION.", "3"},
    {"1.  AHF Transfer Break", "4"},
    {"NH3 CHEMICAL TANK RUPTURE (GROUND RELEASE)", " "},
    {"OFFSITE DOSE PROJECTION FOR GROUND RELEASE USING DEFAULT VALUES", " "},
    {"Do you want to calculate off-centerline dose rates?", "n"},
    {"Do you want to display plume location and travel?", "n"},
    {"' to recalculate, `", "s"},
};

}  // namespace zq::bench
