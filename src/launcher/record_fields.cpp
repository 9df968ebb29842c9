#include "launcher/record_fields.h"

#include <initializer_list>

#include "accidents/chemicals.h"
#include "dispersion/concentration_tables.h"
#include "dispersion/stability.h"
#include "field/field_table.h"
#include "meteo/wind.h"
#include "projection/source_screens.h"
#include "record/flags.h"
#include "record/program_id.h"

namespace zq {

namespace {

using R = SharedRecord;

// Joins whole lists into one. The ground stability class needs this, as it may come from either of
// two sets of class texts.
OneOf one_of(std::initializer_list<std::span<const std::string_view>> lists) {
  OneOf values;
  for (auto list : lists) values.texts.insert(values.texts.end(), list.begin(), list.end());
  return values;
}
// For texts named one by one. OneOf holds views and not copies, so the characters must live as
// long as the table, which is static; literals and constants do.
OneOf one_of(std::initializer_list<std::string_view> texts) { return OneOf{texts}; }

// The callers help returns to: the programs with the help key.
OneOf help_callers() {
  // Takes the names from program_name(), so this list cannot drift from the names the programs go
  // by. A program that gains the help key has to be added here, or runs with it as caller are
  // refused.
  OneOf values;
  for (ProgramId id :
       {ProgramId::start, ProgramId::meteo, ProgramId::projection, ProgramId::crosswind, ProgramId::track})
    values.texts.push_back(program_name(id));
  return values;
}

// Describes a float that is a member by itself. The array pointer stays null, which is how of()
// knows to read the member. Without a first_state argument, a 0 outside the range is accepted at
// any time.
SingleField single(std::string_view name, float R::*member, decltype(SingleField::values) values,
                   FirstState first_state = FirstState::until_written) {
  return {.name = name, .member = member, .values = values, .first_state = first_state};
}
// Describes one entry of a concentration array, so an array of five takes five rows with five
// names: index 3 of conc is saved as conc_5mi. The member pointer stays null and of() goes by the
// array. The index is not checked, so it must lie within the array.
SingleField element(std::string_view name, Concentrations R::*array, std::size_t index) {
  return {.name = name, .array = array, .index = index, .values = AnyFinite{}};
}

std::vector<RecordField> all_fields() {
  using namespace flag;
  const OneOf yes_or_no = one_of({yes, no});
  constexpr FirstState with_tables = FirstState::before_tables;
  // The flags and marks by the texts flags.h names; the rest by what their screens write.
  return {
      TextField{"caller_module", &R::caller_module, 7, help_callers()},
      TextField{"monitor_flag", &R::monitor_flag, 4, one_of({colour_monitor})},
      TextField{"printer_flag", &R::printer_flag, 2, one_of({no_printer})},
      TextField{"help_return_flag", &R::help_return_flag, 1, one_of({back_from_help, not_back_from_help})},
      TextField{"pass_flag", &R::pass_flag, 1, one_of({first_assessment, recalculation})},
      TextField{"recalc_start", &R::recalc_start, 1,
                one_of({recalc::recomputed, recalc::all_parameters, recalc::meteorology_only,
                        recalc::design_basis, recalc::source_method})},
      single("wind_from_20m", &R::wind_from_20m, Within{meteo::wind_direction_range}),
      single("wind_from_3m", &R::wind_from_3m, Within{meteo::wind_direction_range}),
      single("wind_speed_3m", &R::wind_speed_3m, Within{meteo::wind_speed_range_mph}, with_tables),
      single("wind_speed_20m", &R::wind_speed_20m, Within{meteo::wind_speed_range_mph}, with_tables),
      single("delta_t_20m", &R::delta_t_20m, Within{meteo::delta_t_20m_range}),
      single("delta_t_10m", &R::delta_t_10m, Within{meteo::delta_t_10m_range}),
      // The ground class is also set from the 10 m - 3 m difference, which spells C its own way.
      TextField{"stability_ground", &R::stability_ground, 21,
                one_of({dispersion::class_texts, dispersion::delta_t_10m_class_texts}), with_tables},
      TextField{"stability_elevated", &R::stability_elevated, 21, one_of({dispersion::class_texts}),
                with_tables},
      TextField{"sector_ground", &R::sector_ground, 3,
                FollowsText{[](const R& r) { return meteo::sector_of(r.wind_to_3m); }}, with_tables},
      TextField{"sector_elevated", &R::sector_elevated, 3,
                FollowsText{[](const R& r) { return meteo::sector_of(r.wind_to_20m); }}, with_tables},
      single("sigma_theta_3m", &R::sigma_theta_3m, Within{meteo::sigma_theta_range}),
      single("sigma_theta_20m", &R::sigma_theta_20m, Within{meteo::sigma_theta_range}),
      element("prev_conc_0_3mi", &R::prev_conc, 0),
      element("prev_conc_1mi", &R::prev_conc, 1),
      element("prev_conc_2mi", &R::prev_conc, 2),
      element("prev_conc_5mi", &R::prev_conc, 3),
      element("prev_conc_10mi", &R::prev_conc, 4),
      // The manual-input form takes any typed hours and minutes.
      single("release_duration_h", &R::release_duration_h, AnyFinite{}),
      single("wind_speed_20m_ms", &R::wind_speed_20m_ms,
             FollowsSingle{[](const R& r) { return meteo::mph_to_ms(r.wind_speed_20m); }}),
      single("wind_speed_3m_ms", &R::wind_speed_3m_ms,
             FollowsSingle{[](const R& r) { return meteo::mph_to_ms(r.wind_speed_3m); }}),
      // One floppy drive, two, a hard disk: as the drive file is read.
      TextField{"disk_arrangement", &R::disk_arrangement, 1, one_of({"1", "2", "3"}),
                FirstState::before_start},
      TableField<ConcentrationTable>{"table_a", &R::table_a, dispersion::load_tables},
      TableField<ConcentrationTable>{"table_b", &R::table_b, dispersion::load_tables},
      TableField<FieldTable>{"field_table", &R::field_table, field::load_field_table},
      single("wind_to_20m", &R::wind_to_20m, Within{meteo::wind_direction_range}),
      single("wind_to_3m", &R::wind_to_3m, Within{meteo::wind_direction_range}),
      // From any source strength the manual-input form or the ammonia vapour-line fits give,
      // negative ones included.
      element("conc_0_3mi", &R::conc, 0),
      element("conc_1mi", &R::conc, 1),
      element("conc_2mi", &R::conc, 2),
      element("conc_5mi", &R::conc, 3),
      element("conc_10mi", &R::conc, 4),
      TextField{"air_sample_mark", &R::air_sample_mark, 1, one_of({air_sample_used, air_sample_unused})},
      TextField{"draeger_mark", &R::draeger_mark, 1, one_of({detector_tube_used, detector_tube_unused})},
      TextField{"source_method", &R::source_method, 1,
                one_of({source_method::elevated, source_method::ground, source_method::ask})},
      TextField{"ground_mode_flag", &R::ground_mode_flag, 3, yes_or_no},
      TextField{"accident_id", &R::accident_id, 1,
                one_of({no_accident, accident_id::ahf_transfer_break, accident_id::nh3_transfer_break,
                        accident_id::ahf_tank_rupture, accident_id::nh3_tank_rupture})},
      TextField{"field_data_flag", &R::field_data_flag, 3, yes_or_no},
      // The advice follows the chemical's abbreviation, set with it each time.
      TextField{"first_aid_1", &R::first_aid_1, first_aid_width,
                FollowsText{[](const R& r) { return first_aid_for(r.chemical_abbrev).line_1; }}},
      TextField{"first_aid_2", &R::first_aid_2, first_aid_width,
                FollowsText{[](const R& r) { return first_aid_for(r.chemical_abbrev).line_2; }}},
      TextField{"first_aid_3", &R::first_aid_3, first_aid_width,
                FollowsText{[](const R& r) { return first_aid_for(r.chemical_abbrev).line_3; }}},
      single("ambient_temp_f", &R::ambient_temp_f, Within{meteo::ambient_temp_range_f}),
      single("boiling_temp_f", &R::boiling_temp_f, AnyFinite{}),
      single("release_rate_lbs", &R::release_rate_lbs, AnyFinite{}),
      IntegerField{"idlh_ppm", &R::idlh_ppm},
      TextField{"chemical_abbrev", &R::chemical_abbrev, projection::form_text_room, TypedText{}},
      TextField{"chemical_full_name", &R::chemical_full_name, projection::form_text_room, TypedText{}},
      single("molecular_weight", &R::molecular_weight, Within{molecular_weight_range}),
      IntegerField{"stel_ppm", &R::stel_ppm},
      IntegerField{"tlv_twa_ppm", &R::tlv_twa_ppm},
      single("release_rate_gps", &R::release_rate_gps, AnyFinite{}),
      TextField{"user_source_flag", &R::user_source_flag, 3, yes_or_no},
      TextField{"elevated_mode_flag", &R::elevated_mode_flag, 3, one_of({elevated_chosen, no})},
  };
}

}  // namespace

std::span<const RecordField> record_fields() {
  // Built once, on the first call, and never changed afterwards. Spans and references to its rows
  // therefore stay valid for the rest of the program, and callers may keep them.
  static const std::vector<RecordField> fields = all_fields();
  return fields;
}

// Works for every kind of row because each has a member called name; a new kind added to
// RecordField needs one as well. The view points at the name given in the table and copies
// nothing.
std::string_view field_name(const RecordField& field) {
  return std::visit([](const auto& f) { return f.name; }, field);
}

}  // namespace zq
