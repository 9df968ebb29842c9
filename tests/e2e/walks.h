#pragma once
// The walks through the dialogue that the end-to-end tests, the bad-input table and the benchmarks
// share: each step a prompt to wait for and the keys that answer it.

#include <string_view>
#include <vector>

namespace zq::e2e {

// One question of a walk through the dialogue: wait for its text, then send the keys.
struct Step {
  std::string_view prompt;
  std::string_view keys;
  bool any_key_answers = false;  // a space-bar or any-key wait rather than a question that refuses keys
};

// Welcome, date accepted, notes, the monitor ("1" monochrome, "2" colour), the printer ("y"
// connected, "n" none), the inputs box: up to the title screen.
inline std::vector<Step> start_up_steps(std::string_view monitor = "2", std::string_view printer = "n") {
  return {
      {"***  PRESS SPACE BAR TO CONTINUE  ***", " ", true},
      {"Are these correct? (Y/N)", "y"},
      {"***  PRESS SPACE BAR TO CONTINUE.  ***", " ", true},
      {"CHOICE ?", monitor},
      {"CHOICE (Y/N) ?", printer},
      {"*** PRESS SPACE BAR TO CONTINUE. ***", " ", true},
  };
}

// The title left, the default meteorology confirmed: up to the dose projection's method menu.
inline std::vector<Step> method_menu_steps(std::string_view monitor = "2", std::string_view printer = "n") {
  std::vector<Step> steps = start_up_steps(monitor, printer);
  steps.insert(steps.end(), {
                                {"Press any key to continue.", " ", true},
                                {"THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT.", " ", true},
                                {"** DEFAULT VALUES **", "y"},
                                {"THIS SECTION ALLOWS YOU TO SELECT", " ", true},
                            });
  return steps;
}

// Then the AHF transfer break on the default values, to its result, and no grid, no plume display:
// up to the recalculate-or-stop screen.
inline std::vector<Step> first_assessment_steps(std::string_view monitor = "2",
                                                std::string_view printer = "n") {
  std::vector<Step> steps = method_menu_steps(monitor, printer);
  steps.insert(steps.end(),
               {
                   {"1.  Design Basis Accidents", "1"},
                   {"1.  AHF Transfer Break", "1"},
                   {"AHF TRANSFER BREAK (ELEVATED RELEASE)", " ", true},
                   {"OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES", " ", true},
                   {"Do you want to calculate off-centerline dose rates?", "n"},
                   {"Do you want to display plume location and travel?", "n"},
               });
  return steps;
}

}  // namespace zq::e2e
