#include "record/handover.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace zq {

namespace {

struct ProgramFile {
  std::string_view name;
  ProgramId program;
};

// The "B:" forms cover just the programs that the lists start from there, so "B:ZQMETEO.COM" finds
// nothing. A new file name in a start step needs an entry here too, or program_of_file returns
// nothing for it.
constexpr ProgramFile program_files[] = {
    {"ZQSTART", ProgramId::start},           {"ZQGUIDE.COM", ProgramId::guide},
    {"ZQMETEO.COM", ProgramId::meteo},       {"ZQPROJ.COM", ProgramId::projection},
    {"ZQCROSS.COM", ProgramId::crosswind},   {"ZQTRACK.COM", ProgramId::track},
    {"ZQFIELD.COM", ProgramId::field},       {"B:ZQPROJ.COM", ProgramId::projection},
    {"B:ZQCROSS.COM", ProgramId::crosswind}, {"B:ZQTRACK.COM", ProgramId::track},
    {"B:ZQFIELD.COM", ProgramId::field},
};

// The sizes are compared first because std::equal reads b for the whole length of a. The casts are
// needed because std::toupper is undefined for a negative char.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// A Step keeps only a view, so the text must live as long as the lists; literals and the constants
// below do.
Step start(std::string_view file) { return {RuleStep::start, file}; }
Step prompt(std::string_view text) { return {RuleStep::swap_prompt, text}; }
const Step clear{RuleStep::clear_screen};
const Step frame{RuleStep::draw_frame};
const Step space_bar{RuleStep::space_bar_wait};
const Step end{RuleStep::end_program};
const Step again{RuleStep::restart_rules};

constexpr std::string_view disk1_to_disk2 = "Remove Disk 1 and insert Disk 2.";
constexpr std::string_view disk2_to_disk1 = "Remove Disk 2 and insert Disk 1.";
constexpr std::string_view please_disk2_to_disk1 = "Please remove Disk 2 and insert Disk 1.";

// Each list is built at its first use, not at start: the first screen waits for none of them.
const RuleList& start_rules() {
  static const RuleList rules = {
      {"", {"1"}, {start("ZQGUIDE.COM")}},
      {"", {"2"}, {start("ZQMETEO.COM")}},
  };
  return rules;
}

const RuleList& meteo_rules() {
  static const RuleList rules = {
      {"", {"1"}, {start("ZQGUIDE.COM")}},
      {"1", {"2"}, {clear, prompt(disk1_to_disk2)}},
      {"2", {"2"}, {start("B:ZQPROJ.COM")}},
      {"3", {"2"}, {start("ZQPROJ.COM")}},
      {"", {}, {space_bar}},
      {"", {}, {start("ZQPROJ.COM")}},
  };
  return rules;
}

const RuleList& projection_rules() {
  static const RuleList rules = {
      {"1", {"1", "2"}, {clear, prompt(disk2_to_disk1)}},
      {"1", {"3"}, {start("ZQCROSS.COM")}},
      {"1", {"4"}, {start("ZQTRACK.COM")}},
      {"2", {"1"}, {start("ZQGUIDE.COM")}},
      {"2", {"2"}, {start("ZQMETEO.COM")}},
      {"2", {"3"}, {start("B:ZQCROSS.COM")}},
      {"2", {"4"}, {start("B:ZQTRACK.COM")}},
      {"3", {"1"}, {start("ZQGUIDE.COM")}},
      {"3", {"2"}, {start("ZQMETEO.COM")}},
      {"3", {"3"}, {start("ZQCROSS.COM")}},
      {"3", {"4"}, {start("ZQTRACK.COM")}},
      {"", {}, {space_bar}},
      {"1", {"1"}, {start("ZQGUIDE.COM")}},
      {"1", {"2"}, {start("ZQMETEO.COM")}},
      {"", {}, {end}},
  };
  return rules;
}

const RuleList& projection_to_field_rules() {
  static const RuleList rules = {
      {"2", {}, {start("B:ZQFIELD.COM")}},
      {"", {}, {start("ZQFIELD.COM")}},
  };
  return rules;
}

const RuleList& crosswind_rules() {
  static const RuleList rules = {
      {"1", {"1", "2"}, {clear, frame, prompt(please_disk2_to_disk1)}},
      {"1", {"3"}, {start("ZQTRACK.COM")}},
      {"2", {"1"}, {start("ZQGUIDE.COM")}},
      {"2", {"2"}, {start("ZQMETEO.COM")}},
      {"2", {"3"}, {start("B:ZQTRACK.COM")}},
      {"3", {"1"}, {start("ZQGUIDE.COM")}},
      {"3", {"2"}, {start("ZQMETEO.COM")}},
      {"3", {"3"}, {start("ZQTRACK.COM")}},
      {"", {}, {space_bar}},
      {"1", {"1"}, {start("ZQGUIDE.COM")}},
      {"1", {"2"}, {start("ZQMETEO.COM")}},
      {"", {}, {again}},
  };
  return rules;
}

const RuleList& track_rules() {
  static const RuleList rules = {
      {"1", {"1", "2"}, {prompt(please_disk2_to_disk1)}},
      {"23", {"1"}, {start("ZQGUIDE.COM")}},
      {"23", {"2"}, {start("ZQMETEO.COM")}},
      {"", {}, {space_bar}},
      {"1", {"1"}, {start("ZQGUIDE.COM")}},
      {"1", {"2"}, {start("ZQMETEO.COM")}},
      {"", {}, {end}},
  };
  return rules;
}

const RuleList& field_rules() {
  static const RuleList rules = {
      {"2", {}, {start("B:ZQPROJ.COM")}},
      {"", {}, {start("ZQPROJ.COM")}},
  };
  return rules;
}

// The help program returns by the caller's name.
const RuleList& guide_rules() {
  static const RuleList rules = {
      {"1", {"ZQSTART"}, {start("ZQSTART")}},
      {"1", {"ZQMETEO"}, {start("ZQMETEO.COM")}},
      {"1", {"ZQPROJ", "ZQCROSS", "ZQTRACK"}, {clear, prompt(disk1_to_disk2)}},
      {"2", {"ZQSTART"}, {start("ZQSTART")}},
      {"2", {"ZQMETEO"}, {start("ZQMETEO.COM")}},
      {"2", {"ZQPROJ"}, {start("B:ZQPROJ.COM")}},
      {"2", {"ZQCROSS"}, {start("B:ZQCROSS.COM")}},
      {"2", {"ZQTRACK"}, {start("B:ZQTRACK.COM")}},
      {"3", {"ZQSTART"}, {start("ZQSTART")}},
      {"3", {"ZQMETEO"}, {start("ZQMETEO.COM")}},
      {"3", {"ZQPROJ"}, {start("ZQPROJ.COM")}},
      {"3", {"ZQCROSS"}, {start("ZQCROSS.COM")}},
      {"3", {"ZQTRACK"}, {start("ZQTRACK.COM")}},
      {"", {}, {space_bar}},
      {"1", {"ZQTRACK"}, {start("ZQTRACK.COM")}},
      {"1", {"ZQPROJ"}, {start("ZQPROJ.COM")}},
      {"1", {"ZQCROSS"}, {start("ZQCROSS.COM")}},
      {"", {}, {end}},
  };
  return rules;
}

struct Target {
  ProgramId from;
  ProgramId to;
  std::string_view selector;
};
// Each selector must agree with the list of its `from` program: track is "4" from projection but
// "3" from crosswind. field_rules ignores selectors, so its "1" only shows that a way exists.
constexpr Target targets[] = {
    {ProgramId::start, ProgramId::meteo, "2"},      {ProgramId::meteo, ProgramId::projection, "2"},
    {ProgramId::projection, ProgramId::meteo, "2"}, {ProgramId::projection, ProgramId::crosswind, "3"},
    {ProgramId::projection, ProgramId::track, "4"}, {ProgramId::crosswind, ProgramId::meteo, "2"},
    {ProgramId::crosswind, ProgramId::track, "3"},  {ProgramId::track, ProgramId::meteo, "2"},
    {ProgramId::field, ProgramId::projection, "1"},
};

// The arrangement is looked up as one character of the rule's set, so "2" fits "23". Without the
// size test, find would also accept an empty arrangement, or "23" itself, at position 0.
bool rule_applies(const Rule& rule, std::string_view arrangement, std::string_view selector) {
  bool arrangement_matches =
      rule.arrangements.empty() ||
      (arrangement.size() == 1 && rule.arrangements.find(arrangement) != std::string_view::npos);
  bool selector_matches = rule.selectors.empty() || std::find(rule.selectors.begin(), rule.selectors.end(),
                                                              selector) != rule.selectors.end();
  return arrangement_matches && selector_matches;
}

}  // namespace

std::optional<ProgramId> program_of_file(std::string_view file_name) {
  for (const ProgramFile& file : program_files)
    if (same_name(file.name, file_name)) return file.program;
  return std::nullopt;
}

std::string_view handover_selector(ProgramId from, ProgramId to) {
  // The guide and field programs have no way to the help program; for them the table finds no pair
  // and the result is empty.
  if (to == ProgramId::guide && from != ProgramId::guide && from != ProgramId::field) return "1";
  for (const Target& target : targets)
    if (target.from == from && target.to == to) return target.selector;
  return {};
}

const RuleList& handover_rules(ProgramId from) {
  switch (from) {
    case ProgramId::start:
      return start_rules();
    case ProgramId::meteo:
      return meteo_rules();
    case ProgramId::projection:
      return projection_rules();
    case ProgramId::field:
      return field_rules();
    case ProgramId::crosswind:
      return crosswind_rules();
    case ProgramId::track:
      return track_rules();
    case ProgramId::guide:
      return guide_rules();
  }
  return start_rules();
}

const RuleList& field_sampling_rules() { return projection_to_field_rules(); }

std::string_view help_caller(std::string_view caller_module) {
  constexpr std::string_view callers[] = {"ZQSTART", "ZQMETEO", "ZQPROJ", "ZQCROSS", "ZQTRACK"};
  // The match is exact, case included, unlike program_of_file. A name outside guide_rules would
  // only reach the space-bar wait and then end the program. The view returned may be the
  // argument's own, so it lives no longer than that text.
  if (std::find(std::begin(callers), std::end(callers), caller_module) != std::end(callers))
    return caller_module;
  return "ZQSTART";
}

namespace {
enum class Pass { started, ended, again };

struct PassResult {
  Pass pass;
  std::string_view file = {};
};

// One pass over the list, until a rule starts a program, ends it, or asks for the list again.
PassResult evaluate_rules(const RuleList& rules, std::string_view arrangement, std::string_view selector,
                          HandOverActions& actions) {
  for (const Rule& rule : rules) {
    // A rule that applies need not finish the walk: after a prompt or a wait, the rules below it
    // are still tried with the same selector.
    if (!rule_applies(rule, arrangement, selector)) continue;
    for (const Step& step : rule.steps) {
      switch (step.kind) {
        case RuleStep::clear_screen:
          actions.clear_screen();
          break;
        case RuleStep::draw_frame:
          actions.draw_frame();
          break;
        case RuleStep::swap_prompt:
          actions.swap_prompt(step.text);
          break;
        case RuleStep::space_bar_wait:
          actions.space_bar_wait();
          break;
        case RuleStep::start:
          return {Pass::started, step.text};
        case RuleStep::end_program:
          return {Pass::ended};
        case RuleStep::restart_rules:
          return {Pass::again};
      }
    }
  }
  // A list that starts nothing ends the program.
  return {Pass::ended};
}
}  // namespace

std::optional<std::string_view> run_handover_rules(const RuleList& rules, std::string_view arrangement,
                                                   std::string_view selector, HandOverActions& actions) {
  // Only a restart comes round again, repeating the list's prompts and waits. An exception from an
  // action passes straight through to the caller.
  for (;;) {
    PassResult result = evaluate_rules(rules, arrangement, selector, actions);
    if (result.pass == Pass::started) return result.file;
    if (result.pass == Pass::ended) return std::nullopt;
  }
}

}  // namespace zq
