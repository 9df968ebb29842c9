#include "projection/source_screens.h"

#include <stdexcept>
#include <vector>

#include "accidents/chemicals.h"
#include "dialogue/box.h"
#include "projection/release_rates.h"
#include "record/device_fault.h"
#include "record/flags.h"
#include "screen/console.h"
#include "screen/keys.h"
#include "text/cp437.h"

namespace zq::projection {

namespace {

// A space and 78 dashes: the rule above and below a default-value screen's data.
constexpr std::string_view default_rule =
    " ------------------------------------------------------------------------------";

// The figures are plain text, not read from the accident's data, so a changed default has to be
// changed here too. 17 minutes appears on the result screen as 17 / 60 = 0.28 hours.
constexpr PlacedText ahf_transfer_break_texts[] = {
    {2, 24, "AHF TRANSFER BREAK (ELEVATED RELEASE)"},
    {4, 24, "     DISPERSION DEFAULT VALUES"},
    {5, 24, " -----------------------------------"},
    {7, 1, default_rule},
    {9, 4, "CAUSE:  Major break in 2 inch supply piping during period of AHF demand."},
    {11, 4, "RELEASE RATE:  93 lb/sec"},
    {13, 4, "AMBIENT TEMPERATURE:  68 degrees fahrenheit"},
    {15, 4, "RELEASE DURATION:  17 minutes"},
    {17, 4, "CHEMICAL ABBREVIATION:  AHF"},
    {19, 1, default_rule},
};

// The cause takes two rows, which moves everything below it down by one. The closing rule lands on
// row 20, still clear of the continue line on row 21.
constexpr PlacedText nh3_transfer_break_texts[] = {
    {2, 23, "NH3 TRANSFER BREAK (ELEVATED RELEASE)"},
    {4, 23, "     DISPERSION DEFAULT VALUES"},
    {5, 23, "-------------------------------------"},
    {7, 1, default_rule},
    {9, 4, "CAUSE:  Major break in 2 inch liquid supply piping during period"},
    {10, 4, "        of NH3 demand."},
    {12, 4, "RELEASE RATE:  150 lb/sec"},
    {14, 4, "AMBIENT TEMPERATURE:  80 degrees fahrenheit"},
    {16, 4, "RELEASE DURATION:  5 minutes"},
    {18, 4, "CHEMICAL ABBREVIATION:  NH3"},
    {20, 1, default_rule},
};

// Also shown when the chemical menu's HF acid is reported as a tank rupture.
constexpr PlacedText ahf_tank_rupture_texts[] = {
    {2, 23, "AHF CHEMICAL TANK RUPTURE (GROUND RELEASE)"},
    {4, 28, "   DISPERSION DEFAULT VALUES"},
    {5, 28, "--------------------------------"},
    {7, 1, default_rule},
    {9, 4, "CAUSE:  Major pipe or valve failure on AHF storage tank."},
    {11, 4, "RELEASE RATE:  93 lb/sec"},
    {13, 4, "AMBIENT TEMPERATURE:  70 degrees fahrenheit"},
    {15, 4, "RELEASE DURATION:  17 minutes"},
    {17, 4, "CHEMICAL ABBREVIATION:  AHF"},
    {19, 1, default_rule},
};

// One minute comes out as 0.02 hours on the result screen.
constexpr PlacedText nh3_tank_rupture_texts[] = {
    {2, 23, "NH3 CHEMICAL TANK RUPTURE (GROUND RELEASE)"},
    {4, 28, "   DISPERSION DEFAULT VALUES"},
    {5, 28, "-------------------------------"},
    {7, 1, default_rule},
    {9, 4, "CAUSE:  Catastrophic failure of NH3 storage tank."},
    {11, 4, "RELEASE RATE:  750 lb/sec"},
    {13, 4, "AMBIENT TEMPERATURE:  70 degrees fahrenheit"},
    {15, 4, "RELEASE DURATION:  1 minute"},
    {17, 4, "CHEMICAL ABBREVIATION:  NH3"},
    {19, 1, default_rule},
};

// Both members are views, so the id and the table they refer to must outlive the entry.
struct DefaultScreen {
  std::string_view accident_id;
  std::span<const PlacedText> texts;
};

// A design-basis accident without a row here makes default_screen_texts throw.
constexpr DefaultScreen default_screens[] = {
    {accident_id::ahf_transfer_break, ahf_transfer_break_texts},
    {accident_id::nh3_transfer_break, nh3_transfer_break_texts},
    {accident_id::ahf_tank_rupture, ahf_tank_rupture_texts},
    {accident_id::nh3_tank_rupture, nh3_tank_rupture_texts},
};

// The menu keys "1", "2", ... of a menu of `count` items.
std::string menu_keys(std::size_t count) {
  std::string keys;
  // Adding n to '0' gives a digit only up to 9, so a menu can have at most nine items. A count of
  // 5 gives "12345", and zero gives an empty string.
  for (std::size_t n = 1; n <= count; ++n) keys += static_cast<char>('0' + n);
  return keys;
}

}  // namespace

std::span<const PlacedText> default_screen_texts(const DesignBasisAccident& accident) {
  for (const DefaultScreen& screen : default_screens)
    if (screen.accident_id == accident.accident_id) return screen.texts;
  // Reached only when the id matches no row of default_screens.
  throw std::invalid_argument("no default-value screen for this accident");
}

// Three items fill rows 10 to 12 and five fill rows 10 to 14, so the prompt keeps at least one
// empty row above it.
int line_size_prompt_row(std::size_t item_count) { return item_count <= 3 ? 15 : 16; }

std::string menu_item(int indent, int number, std::string_view name) {
  // The indent must not be negative, since the cast would turn it into an enormous count.
  return std::string(static_cast<std::size_t>(indent), ' ') + std::to_string(number) + ".  " +
         std::string(name);
}

std::string form_text(std::string_view typed_utf8) {
  std::string kept;
  // Converting first makes one byte equal one character, so the room is counted in characters and
  // an accented letter is not cut in half.
  for (char c : utf8_to_cp437(typed_utf8)) {
    // Only kept characters count, so dropped control codes use up no room.
    if (kept.size() == form_text_room) break;
    // Where char is signed, codes above 127 are negative. The cast restores their code page value
    // before the test.
    if (is_printable(static_cast<uint8_t>(c))) kept += c;
  }
  return cp437_to_utf8(kept);
}

// ---- the screens ----------------------------------------------------------------

void show_introduction(Console& console) { show_framed_page(console, introduction_texts); }

Key ask_source_method(Console& console) {
  clear_and_frame(console);
  write_texts(console, method_menu_texts);
  return ask_key(console, method_choice);
}

bool ask_field_sampling_data(Console& console) {
  return ask_yes_no(console, field_sampling_question_text, field_sampling_answer);
}

// Nothing is cleared first: the texts on rows 9 and 11 are wide enough to cover the question and
// its prompt.
void show_no_field_data(Console& console) {
  write_texts(console, no_field_data_texts);
  console.wait_any_key();
}

const DesignBasisAccident& ask_design_basis_accident(Console& console) {
  clear_and_frame(console);
  write_texts(console, design_basis_menu_texts);
  const std::string keys = menu_keys(design_basis_accidents.size());
  const Key key =
      ask_key(console, {.prompt = design_basis_prompt, .accepted = keys, .refusal = design_basis_refusal});
  return *accident_for_menu_key(static_cast<char>(key));
}

void show_default_values(Console& console, const DesignBasisAccident& accident) {
  console.clear_screen();
  write_texts(console, default_screen_texts(accident));
  write_text(console, default_screen_continue);
  console.wait_any_key();
}

const Chemical* ask_chemical(Console& console) {
  clear_and_frame(console);
  write_texts(console, chemical_menu_heading);
  std::vector<std::string_view> items;
  items.reserve(builtin_chemicals.size() + 1);
  for (const Chemical& chemical : builtin_chemicals) items.push_back(chemical.name);
  items.push_back(manual_chemical_menu_text);
  for (int n = 1; n <= static_cast<int>(items.size()); ++n) {
    console.write_at(chemical_menu_first_row + 2 * (n - 1), chemical_menu_column,
                     menu_item(chemical_menu_indent, n, items[n - 1]));
  }
  const std::string keys = menu_keys(items.size());
  return chemical_for_menu_key(static_cast<char>(ask_key(
      console, {.prompt = chemical_menu_prompt, .accepted = keys, .refusal = chemical_menu_refusal})));
}

bool ask_tank_rupture(Console& console) {
  return ask_yes_no(console, tank_rupture_question_text, tank_rupture_answer);
}

const LineStateQuestion& line_state_question(ReleaseModels models) {
  switch (models) {
    case ReleaseModels::hydrogen_fluoride:
      return normal_or_transfer;
    case ReleaseModels::ammonia:
      return liquid_or_vapour;
  }
  throw std::invalid_argument("unknown release models");
}

LineState ask_line_state(Console& console, ReleaseModels models) {
  const LineStateQuestion& question = line_state_question(models);
  clear_and_frame(console);
  write_text(console, question.question);
  const std::string_view first_keys = question.answer.accepted.substr(0, 2);
  return first_keys.find(static_cast<char>(ask_key(console, question.answer))) != std::string_view::npos
             ? question.first
             : question.second;
}

int ask_line_size(Console& console, LineState state) {
  clear_and_frame(console);
  write_text(console, line_size_question);
  const std::span<const LineSize> sizes = line_sizes(state);
  for (int n = 1; n <= static_cast<int>(sizes.size()); ++n) {
    console.write_at(line_size_first_row + n - 1, line_size_column,
                     menu_item(line_size_indent, n, sizes[n - 1].name));
  }
  const PlacedText prompt{line_size_prompt_row(sizes.size()), line_size_prompt_column, line_size_prompt};
  const std::string keys = menu_keys(sizes.size());
  return ask_key(console, {.prompt = prompt, .accepted = keys, .refusal = line_size_refusal}) - '0';
}

void show_liquid_spill_note(Console& console) { show_framed_page(console, liquid_spill_texts); }

void fill_manual_input_form(Console& console, const RunClock& clock, SharedRecord& record) {
  console.clear_screen();
  write_date_and_time(console, Style::plain, clock, manual_form_stamp);
  write_texts(console, manual_form_labels);
  // Each read starts at the cursor, so the cursor has to be placed before every field.
  auto at = [&](const FormField& field) { console.move_to(field.row, field.column); };
  at(name_field);
  record.chemical_full_name = form_text(console.read_line(" "));
  at(boiling_field);
  record.boiling_temp_f = console.read_single(" ");
  at(tlv_twa_field);
  record.tlv_twa_ppm = console.read_integer(" ");
  at(idlh_field);
  record.idlh_ppm = console.read_integer(" ");
  at(release_rate_field);
  // Only the rate in pounds is stored here, and release_rate_gps keeps its earlier value.
  record.release_rate_lbs = console.read_single(" ");
  at(stel_field);
  record.stel_ppm = console.read_integer(" ");
  at(hours_field);
  // Hours and minutes stay in locals until the end, because the record holds just their sum in
  // hours.
  const float hours = console.read_single(" ");
  at(minutes_field);
  const float minutes = console.read_single(" ");
  record.molecular_weight = ask_number(console, molecular_weight_question, molecular_weight_acceptable);
  at(abbrev_field);
  record.chemical_abbrev = form_text(console.read_line(" "));
  // Takes the whole record, so it runs after the last typed field has been stored.
  apply_first_aid(record);
  // The form takes any duration, so the sum of two typed numbers may overflow.
  record.release_duration_h = single_result(duration_from(hours, minutes));
}

}  // namespace zq::projection
