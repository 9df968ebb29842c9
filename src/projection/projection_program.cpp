#include "projection/projection_program.h"

#include <algorithm>

#include "frame/flags.h"
#include "projection/concentrations.h"

namespace zq::projection {

namespace {

// One row of the entry decision; an empty condition takes any value.
struct EntryRule {
  std::string_view field_data_flag;
  std::string_view recalc_start;
  std::string_view source_method;
  Entry entry;
};

// Tested in order, the first that holds decides.
constexpr EntryRule entry_rules[] = {
    {flag::yes, recalc::meteorology_only, "", Entry::field_sampling},
    {flag::yes, "", source_method::elevated, Entry::elevated_result},
    {flag::yes, "", source_method::ground, Entry::ground_result},
    {"", recalc::all_parameters, "", Entry::method_menu},
    {"", recalc::meteorology_only, "", Entry::same_source},
    {"", recalc::design_basis, "", Entry::design_basis_menu},
    {"", recalc::source_method, "", Entry::method_menu},
    {"", "", "", Entry::introduction},
};

bool holds(std::string_view condition, const std::string& value) {
  return condition.empty() || condition == value;
}

}  // namespace

Entry entry_for(const SharedRecord& record) {
  const auto* rule = std::ranges::find_if(entry_rules, [&](const EntryRule& r) {
    return holds(r.field_data_flag, record.field_data_flag) && holds(r.recalc_start, record.recalc_start) &&
           holds(r.source_method, record.source_method);
  });
  return rule->entry;
}

void ProjectionProgram::run() {
  install_help_key();
  switch (entry_for(record)) {
    case Entry::field_sampling:
      hand_over_to_field_sampling();
    case Entry::elevated_result:
      show_result(ReleaseLevel::elevated);
    case Entry::ground_result:
      show_result(ReleaseLevel::ground);
    case Entry::same_source:
      concentration_step();
    case Entry::design_basis_menu:
      design_basis_menu();
    case Entry::introduction:
      if (!returned_from_help(record)) show_introduction();
      break;
    case Entry::method_menu:
      break;
  }
  method_menu();
}

void ProjectionProgram::show_introduction() {
  console.clear_and_frame();
  write_texts(console, introduction_texts);
  console.wait_any_key();
}

void ProjectionProgram::method_menu() {
  for (;;) {
    console.clear_and_frame();
    record.elevated_mode_flag = flag::no;
    record.ground_mode_flag = flag::no;
    record.user_source_flag = flag::yes;
    record.accident_id = flag::no_accident;
    clear_back_calculation_marks(record);
    write_texts(console, method_menu_texts);
    // Each choice marks the release on top of what entering the menu has set.
    switch (ask_key(console, method_choice)) {
      case '1':
        design_basis_menu();
      case '2':
        record.elevated_mode_flag = flag::elevated_chosen;
        record.field_data_flag = flag::no;
        chemical_menu();
      case '3':
        record.ground_mode_flag = flag::yes;
        record.field_data_flag = flag::no;
        chemical_menu();
      default:  // '4'
        record.field_data_flag = flag::yes;
        field_sampling_question();
    }
  }
}

void ProjectionProgram::field_sampling_question() {
  console.clear_and_frame();
  write_text(console, field_sampling_question_text);
  if (is_yes(ask_key(console, field_sampling_answer))) {
    field_pending_ = true;
    chemical_menu();
  }
  write_texts(console, no_field_data_texts);
  console.wait_any_key();
}

void ProjectionProgram::concentration_step() {
  const Computation computation = choose_computation(record);
  if (computation == Computation::field_sampling) hand_over_to_field_sampling();
  if (computation == Computation::stored) show_result(ReleaseLevel::elevated);
  const ReleaseLevel height =
      computation == Computation::ground ? ReleaseLevel::ground : ReleaseLevel::elevated;
  // A zero wind speed or molecular weight ends the program through the restart screen.
  errors.guard([&] { dispersion::compute_concentrations(record, height); });
  show_result(height);
}

void ProjectionProgram::hand_over_to_field_sampling() { run_rules(field_sampling_rules(), ""); }

}  // namespace zq::projection
