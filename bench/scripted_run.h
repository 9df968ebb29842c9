#pragma once
// The scripted run the benchmarks measure, through every program: start-up with a colour
// monitor and a printer; the help program from the meteorology summary, every topic's pages
// and the whole demonstration; the default meteorology confirmed; the first design-basis
// accident with the off-centreline grid and the plume display (advanced twice with F2, copied
// with F3); the other three accidents; the field-sampling back-calculation; the manual form;
// the stop. Each step waits for its prompt on the screen, then types its keys.

#include <string_view>
#include <vector>

#include "walks.h"

namespace zq::bench {

using e2e::Step;

inline constexpr std::string_view f1 = "\x1bOP", f2 = "\x1bOQ", f3 = "\x1bOR";
inline constexpr std::string_view help_menu = "* * *   H E L P   M E N U   * * *";
inline constexpr std::string_view next_page = "PRESS THE SPACE BAR TO CONTINUE.";
inline constexpr std::string_view last_page = "PRESS THE SPACE BAR TO RETURN TO THE HELP MENU.";
inline constexpr std::string_view recalculate = "' to recalculate, `";
inline constexpr std::string_view location = "CHOOSE A LOCATION IN WHICH TO BEGIN THE RECALCULATION.";
inline constexpr std::string_view off_centreline = "Do you want to calculate off-centerline dose rates?";
inline constexpr std::string_view plume_display = "Do you want to display plume location and travel?";
inline constexpr std::string_view any_key = "***  PRESS ANY KEY TO CONTINUE  ***";

// Start-up with a colour monitor and a printer to the title, whose key ends ZQSTART: the opening
// of every run below.
inline const std::vector<Step> opening = [] {
  std::vector<Step> steps = e2e::start_up_steps("2", "y");
  steps.push_back({"Press any key to continue.", " ", true});
  return steps;
}();

inline const std::vector<Step> scripted_run = {
    // ZQSTART
    opening[0],
    opening[1],
    opening[2],
    opening[3],
    opening[4],
    opening[5],
    opening[6],
    // ZQMETEO, then ZQGUIDE: six topics page by page, the demonstration, back
    {"THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT.", " "},
    {"** DEFAULT VALUES **", f1},
    {help_menu, "1"},
    {next_page, " "},
    {next_page, " "},
    {last_page, " "},
    {help_menu, "2"},
    {next_page, " "},
    {last_page, " "},
    {help_menu, "3"},
    {next_page, " "},
    {last_page, " "},
    {help_menu, "4"},
    {next_page, " "},
    {last_page, " "},
    {help_menu, "5"},
    {next_page, " "},
    {next_page, " "},
    {last_page, " "},
    {help_menu, "6"},
    {next_page, " "},
    {next_page, " "},
    {last_page, " "},
    {help_menu, "7"},
    // The demonstration's picture first: the menu still showing before it is no sign that it has
    // ended, and a key typed while it runs would end it.
    {"A CHEMICAL PROCESSING PLANT", ""},
    {help_menu, " "},
    {"** DEFAULT VALUES **", "y"},
    // ZQPROJ, ZQCROSS, ZQTRACK
    {"THIS SECTION ALLOWS YOU TO SELECT", " "},
    {"1.  Design Basis Accidents", "1"},
    {"1.  AHF Transfer Break", "1"},
    {"AHF TRANSFER BREAK (ELEVATED RELEASE)", " "},
    {"OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES", " "},
    {off_centreline, "y"},
    {"THIS PROGRAM WILL DISPLAY OFF-CENTERLINE CHEMICAL EXPOSURE LEVELS.", " "},
    {any_key, " "},
    {plume_display, "y"},
    {"THIS PROGRAM INDICATES PLUME LOCATION AND TRAVEL.", " "},
    {"At what time did the release start or is expected to start?", "12:00\r"},
    {"ELEVATED RELEASE PLUME LOCATION DISPLAY", f2},
    {"ELEVATED RELEASE PLUME LOCATION DISPLAY", f2},
    {"ELEVATED RELEASE PLUME LOCATION DISPLAY", f3},
    {"***  Press The Space Bar Twice To Continue.  ***", " "},
    {"***  Press The Space Bar Twice To Continue.  ***", " "},
    {recalculate, "r"},
    // The other three accidents
    {location, "3"},
    {"1.  AHF Transfer Break", "2"},
    {"NH3 TRANSFER BREAK (ELEVATED RELEASE)", " "},
    {"OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES", " "},
    {off_centreline, "n"},
    {plume_display, "n"},
    {recalculate, "r"},
    {location, "3"},
    {"1.  AHF Transfer Break", "3"},
    {"AHF CHEMICAL TANK RUPTURE (GROUND RELEASE)", " "},
    {"OFFSITE DOSE PROJECTION FOR GROUND RELEASE USING DEFAULT VALUES", " "},
    {off_centreline, "n"},
    {plume_display, "n"},
    {recalculate, "r"},
    {location, "3"},
    {"1.  AHF Transfer Break", "4"},
    {"NH3 CHEMICAL TANK RUPTURE (GROUND RELEASE)", " "},
    {"OFFSITE DOSE PROJECTION FOR GROUND RELEASE USING DEFAULT VALUES", " "},
    {off_centreline, "n"},
    {plume_display, "n"},
    {recalculate, "r"},
    // ZQFIELD
    {location, "4"},
    {"4.  Field Sampling", "4"},
    {"Do you have Field Sampling Team data?", "y"},
    {"TYPE  ?", "1"},
    {"Choose one of the following Offsite Monitoring methods.", "1"},
    {"PPM ?", "10\r"},
    {"DISTANCE ?", "1\r"},
    {"Is the duration of the release known?", "n"},
    {"INPUT TYPE ?", "2\r"},
    {any_key, " "},
    {"OFFSITE DOSE PROJECTION FOR GROUND RELEASE USING FIELD DATA", " "},
    {off_centreline, "n"},
    {plume_display, "n"},
    {recalculate, "r"},
    // The manual form
    {location, "4"},
    {"4.  Field Sampling", "2"},
    {"Other - Manual Parameter Input", "4"},
    // Each answer is asked once the one before it shows.
    {"MANUAL INPUT OF CHEMICAL RELEASE PARAMETERS", "Chlorine\r"},
    {"Chlorine", "-29\r"},
    {"-29", "1\r"},
    {"TLV-TWA LEVEL:   1", "10\r"},
    {"LEVEL:  10", "10\r"},
    {"(lb/sec):    10", "3\r"},
    {"STEL LEVEL:      3", "1\r"},
    {"Hours:  1", "30\r"},
    {"Minutes:         30", "70.9\r"},
    {"70.9", "CL2\r"},
    {"OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE", " "},
    {off_centreline, "n"},
    {plume_display, "n"},
    {recalculate, "s"},
};

}  // namespace zq::bench
