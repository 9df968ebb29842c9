#include "projection/projection_program.h"

#include <algorithm>

#include "projection/concentrations.h"
#include "projection/logged_result.h"
#include "projection/result_screens.h"
#include "record/flags.h"

namespace zq::projection {

namespace {

// One row of the entry decision; an empty condition takes any value.
struct EntryRule {
  // Since empty means any value, a rule cannot ask for a flag that is itself empty.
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

// The comparison is exact, so "yes" does not meet a condition of "YES".
bool holds(std::string_view condition, const std::string& value) {
  return condition.empty() || condition == value;
}

}  // namespace

// Order matters where several rules hold. With field data "YES", recalculation start "1" and
// source method "1", both the elevated result and the method menu fit, and the earlier row gives
// the result.
Entry entry_for(const SharedRecord& record) {
  const auto* rule = std::ranges::find_if(entry_rules, [&](const EntryRule& r) {
    return holds(r.field_data_flag, record.field_data_flag) && holds(r.recalc_start, record.recalc_start) &&
           holds(r.source_method, record.source_method);
  });
  // The last rule has no conditions and so matches any record, which means the search cannot reach
  // the end of the table. That row must stay, and stay last.
  return rule->entry;
}

void ProjectionProgram::run() {
  // Comes before any screen so that help can be called from the first question on.
  install_help_key();
  switch (entry_for(record)) {
    case Entry::field_sampling:
      // Here and in the next four cases no break is needed, because the method called is declared
      // not to return.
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
      // A run that comes back from help has already shown the introduction and goes straight to
      // the menu.
      if (!returned_from_help(record)) show_introduction(console);
      break;
    case Entry::method_menu:
      break;
  }
  method_menu();
}

// The marks are reset on each pass, so nothing from an earlier source or an abandoned choice
// reaches the new one. The loop comes round again just when field sampling was chosen and the
// operator has no data yet.
void ProjectionProgram::method_menu() {
  for (;;) {
    record.elevated_mode_flag = flag::no;
    record.ground_mode_flag = flag::no;
    record.user_source_flag = flag::yes;
    record.accident_id = flag::no_accident;
    clear_back_calculation_marks(record);
    // Each choice marks the release on top of what entering the menu has set.
    switch (ask_source_method(console)) {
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
        // Set before the question is asked, so it is still "YES" when the answer is no and the
        // menu returns. The other choices turn it off.
        record.field_data_flag = flag::yes;
        field_sampling_question();
    }
  }
}

void ProjectionProgram::field_sampling_question() {
  if (ask_field_sampling_data(console)) {
    // Read by chemical_menu and manual_input_form, which then hand over instead of asking about
    // the release.
    field_pending_ = true;
    chemical_menu();
  }
  show_no_field_data(console);
}

// Every source path that stays in this program meets here. Depending on the record, the step hands
// over, shows concentrations that are already stored, or computes them for the chosen release
// level first.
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

// ---- the result -------------------------------------------------------------------

void ProjectionProgram::show_result(ReleaseLevel height) {
  draw_result_screen(console, record, context.clock, style_, height);
  console.show_now();  // the log's disk may be slow: the result is seen first
  context.assessments.append(record, context.clock, shown_result(record, height));
  console.wait_any_key();
  if (!printer_absent(record)) {
    // The report copies the screen, so the prompt has to be wiped first or it would be printed
    // too.
    console.write_blank(result_continue_row, result_continue_column, result_continue_blank);
    print_report(height);
  }
  after_result_questions();
}

// ---- finding the source strength ------------------------------------------------

void ProjectionProgram::design_basis_menu() {
  record.user_source_flag = flag::no;
  record.ground_mode_flag = flag::no;
  record.elevated_mode_flag = flag::no;
  record.field_data_flag = flag::no;
  clear_back_calculation_marks(record);
  const DesignBasisAccident& accident = ask_design_basis_accident(console);
  record.accident_id = accident.accident_id;
  default_value_screen(accident);
}

// Shared by the accident menu and the tank-rupture question. It leaves accident_id to the caller.
void ProjectionProgram::default_value_screen(const DesignBasisAccident& accident) {
  apply_default_values(record, accident);
  show_default_values(console, accident);
  concentration_step();
}

void ProjectionProgram::chemical_menu() {
  chemical_ = ask_chemical(console);
  if (!chemical_) manual_input_form();
  apply_chemical(record, *chemical_);
  if (field_pending_) {
    write_text(console, chemical_please_wait);
    hand_over_to_field_sampling();
  }
  tank_rupture_question();
}

void ProjectionProgram::liquid_spill_note() {
  show_liquid_spill_note(console);
  recalculate_or_stop(style_, projection_closing);
}

void ProjectionProgram::tank_rupture_question() {
  const bool tank_rupture = ask_tank_rupture(console);
  if (is_liquid_spill(*chemical_, record.ambient_temp_f)) liquid_spill_note();
  // The tank-rupture defaults keep accident_id "0" and the release height of the method menu.
  if (tank_rupture) default_value_screen(tank_rupture_of(*chemical_));
  line_size_menu(ask_line_state(console, chemical_->release_models));
}

// The rate depends on the state of the line, its size and the ambient temperature. With the
// duration added, the source is complete and can be computed.
void ProjectionProgram::line_size_menu(LineState state) {
  record.release_rate_gps = release_rate_gps(state, ask_line_size(console, state), record.ambient_temp_f);
  record.release_duration_h = ask_duration(console, release_duration_question);
  concentration_step();
}

void ProjectionProgram::manual_input_form() {
  fill_manual_input_form(console, context.clock, record);
  if (!printer_absent(record)) print_copy_of_screen();
  if (typed_chemical_is_liquid_spill(record)) liquid_spill_note();
  if (field_pending_) {
    // ZQFIELD finds the source strength itself: the typed rate is left in lb/sec.
    write_text(console, manual_form_please_wait);
    hand_over_to_field_sampling();
  }
  record.release_rate_gps = pounds_to_grams(record.release_rate_lbs);
  concentration_step();
}

// The questions come in order, and the first yes leaves for that program without asking the next.
// Two refusals lead to the recalculation choice.
void ProjectionProgram::after_result_questions() {
  for (const auto& [question, target] : {std::pair{off_centerline_question, ProgramId::crosswind},
                                         std::pair{plume_display_question, ProgramId::track}}) {
    if (ask_yes_no(console, question, after_result_answer)) {
      // Cleared before leaving, so that a later start of this program is not mistaken for a return
      // from help.
      record.help_return_flag = flag::not_back_from_help;
      hand_over(target);
    }
  }
  recalculate_or_stop(style_, projection_closing);
}

}  // namespace zq::projection
