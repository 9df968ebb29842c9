#pragma once
// Hand-over between programs: each program's rule list turns a target (or,
// for the help program, the caller's name) into a program file name under the
// disk arrangement, with the disk-swap prompts and the space-bar wait.

#include <optional>
#include <string_view>
#include <vector>

#include "record/program_id.h"

namespace zq {

// Thrown to end the running program; only the launcher catches it and starts `next`.
struct HandOver {
  ProgramId next;
};

// The program file named, case-insensitively: "ZQPROJ.COM", "B:ZQPROJ.COM", "ZQSTART", ...
// Nothing else ever selects a program.
std::optional<ProgramId> program_of_file(std::string_view file_name);

enum class RuleStep {
  clear_screen,
  draw_frame,      // the program's own screen frame
  swap_prompt,     // text at row 6, column 20
  space_bar_wait,  // insists on the space bar
  start,           // start the program file named by the text
  end_program,     // back to the operating system
  restart_rules,   // evaluate the list again from its first rule
};

struct Step {
  RuleStep kind;
  std::string_view text = {};
};

struct Rule {
  std::string_view arrangements;            // e.g. "1", "23"; empty = any arrangement
  std::vector<std::string_view> selectors;  // targets "1".."4" or caller names; empty = any
  std::vector<Step> steps;
};

using RuleList = std::vector<Rule>;

const RuleList& handover_rules(ProgramId from);
// The target by which `from`'s rule list selects the way to `to`: "1" is the help program in every
// list, the others are numbered by each program's list. Empty when `from` has no way there.
std::string_view handover_selector(ProgramId from, ProgramId to);
// The caller the help program returns to: the name in the record when a program with the help
// key left it there; any other name (a damaged record) is taken as ZQSTART, so that the run
// begins again instead of failing for ever.
std::string_view help_caller(std::string_view caller_module);
// ZQPROJ's separate rule for the field-sampling program.
const RuleList& field_sampling_rules();

// What the rules do to the console on the way to a start.
class HandOverActions {
 public:
  virtual ~HandOverActions() = default;
  virtual void clear_screen() = 0;
  virtual void draw_frame() = 0;
  virtual void swap_prompt(std::string_view text) = 0;
  virtual void space_bar_wait() = 0;
};

// Evaluates the rules top to bottom for the arrangement and selector, doing
// their prompts and waits. Returns the program file the first starting rule
// names, or nothing when the rules end the program instead.
std::optional<std::string_view> run_handover_rules(const RuleList& rules, std::string_view arrangement,
                                                   std::string_view selector, HandOverActions& actions);

}  // namespace zq
