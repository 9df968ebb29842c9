#pragma once
// The record's flags by name: the texts each flag field holds and the questions
// the programs ask of them. A flag is set only by exactly its text; any other
// text, the empty one included, counts as not set. The texts are what the
// record and the state file keep.

#include <string_view>

#include "record/record.h"

namespace zq {

namespace flag {

// monitor_flag
inline constexpr std::string_view colour_monitor = "GOOD";
// printer_flag
inline constexpr std::string_view no_printer = "OK";
// help_return_flag
inline constexpr std::string_view back_from_help = "Y";
inline constexpr std::string_view not_back_from_help = "N";
// pass_flag
inline constexpr std::string_view first_assessment = "1";
inline constexpr std::string_view recalculation = "2";
// ground_mode_flag, field_data_flag, user_source_flag
inline constexpr std::string_view yes = "YES";
inline constexpr std::string_view no = "NO";
// elevated_mode_flag: these three letters, not "YES", mark an elevated release
inline constexpr std::string_view elevated_chosen = "NES";
// air_sample_mark and draeger_mark: after a back-calculation, and as every source-method menu leaves them
inline constexpr std::string_view air_sample_used = "1";
inline constexpr std::string_view air_sample_unused = "2";
inline constexpr std::string_view detector_tube_used = "2";
inline constexpr std::string_view detector_tube_unused = "1";
// accident_id when no design-basis accident is chosen
inline constexpr std::string_view no_accident = "0";

}  // namespace flag

// accident_id: the design-basis accident chosen on ZQPROJ's menu ("3" is never used), or
// flag::no_accident.
namespace accident_id {
inline constexpr std::string_view ahf_transfer_break = "1";
inline constexpr std::string_view nh3_transfer_break = "2";
inline constexpr std::string_view ahf_tank_rupture = "4";
inline constexpr std::string_view nh3_tank_rupture = "5";
}  // namespace accident_id

// recalc_start: where a recalculation begins again, chosen on the recalculation menu;
// `recomputed` is left by the field-sampling program when it hands a result back.
namespace recalc {
inline constexpr std::string_view recomputed = "0";
inline constexpr std::string_view all_parameters = "1";
inline constexpr std::string_view meteorology_only = "2";
inline constexpr std::string_view design_basis = "3";
inline constexpr std::string_view source_method = "4";
}  // namespace recalc

// source_method: the release type of a field-sampling source, or `ask` for its method menu.
namespace source_method {
inline constexpr std::string_view elevated = "1";
inline constexpr std::string_view ground = "2";
inline constexpr std::string_view ask = "3";
}  // namespace source_method

inline bool is_colour(const SharedRecord& r) { return r.monitor_flag == flag::colour_monitor; }
inline bool printer_absent(const SharedRecord& r) { return r.printer_flag == flag::no_printer; }
inline bool returned_from_help(const SharedRecord& r) { return r.help_return_flag == flag::back_from_help; }
// A start point was chosen on the recalculation menu.
inline bool recalculation_started(const SharedRecord& r) {
  return r.recalc_start == recalc::all_parameters || r.recalc_start == recalc::meteorology_only ||
         r.recalc_start == recalc::design_basis || r.recalc_start == recalc::source_method;
}
// The follow-up displays (off-centerline grid, plume display) skip their introductions on a return
// from help and during a recalculation.
inline bool skips_follow_up_introduction(const SharedRecord& r) {
  return returned_from_help(r) || recalculation_started(r);
}
inline bool is_first_assessment(const SharedRecord& r) { return r.pass_flag == flag::first_assessment; }
inline bool ground_mode(const SharedRecord& r) { return r.ground_mode_flag == flag::yes; }
inline bool elevated_mode(const SharedRecord& r) { return r.elevated_mode_flag == flag::elevated_chosen; }
inline bool field_data(const SharedRecord& r) { return r.field_data_flag == flag::yes; }
// The source holds a design-basis accident's default values.
inline bool default_source(const SharedRecord& r) { return r.user_source_flag == flag::no; }
// The concentrations come from an air-sample or a detector-tube back-calculation.
inline bool back_calculated(const SharedRecord& r) {
  return r.air_sample_mark == flag::air_sample_used || r.draeger_mark == flag::detector_tube_used;
}

// As every source-method menu leaves the back-calculation marks.
inline void clear_back_calculation_marks(SharedRecord& r) {
  r.air_sample_mark = flag::air_sample_unused;
  r.draeger_mark = flag::detector_tube_unused;
}

}  // namespace zq
