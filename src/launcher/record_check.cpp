#include "launcher/record_check.h"

#include <bit>
#include <cmath>
#include <map>
#include <string_view>

#include "accidents/chemicals.h"
#include "meteo/wind.h"
#include "projection/source_screens.h"
#include "text/cp437.h"

namespace zq {

namespace {

// The widest text each field is given by the program that writes it; the rest hold
// flags and digits of at most three characters.
const std::map<std::string_view, std::size_t> text_widths = {
    {"caller_module", 7},
    {"monitor_flag", 4},
    {"stability_ground", 21},
    {"stability_elevated", 21},
    {"first_aid_1", 40},
    {"first_aid_2", 40},
    {"first_aid_3", 40},
    {"chemical_abbrev", projection::form_text_room},
    {"chemical_full_name", projection::form_text_room},
};
constexpr std::size_t flag_width = 3;

// Every value finite, every text within its width.
struct FormChecker {
  std::optional<std::string> fault;

  void note(std::string_view name, std::string_view reason) {
    if (!fault) fault = std::string(name) + ": " + std::string(reason);
  }
  void operator()(std::string_view name, const std::string& text) {
    auto width = text_widths.find(name);
    if (screen_length(text) > (width == text_widths.end() ? flag_width : width->second))
      note(name, "text wider than its place on the screen");
  }
  void operator()(std::string_view name, float value) {
    if (!std::isfinite(value)) note(name, "not a finite number");
  }
  void operator()(std::string_view, int16_t) {}
  template <class Table>
  void operator()(std::string_view name, const std::optional<Table>& table) {
    if (!table) return;
    for (const auto& row : *table)
      for (float value : row)
        if (!std::isfinite(value) || value < 0)
          return note(name, "a value that is no normalised concentration");
  }
};

bool set_and(float value, bool in_range) { return value == 0 || in_range; }

}  // namespace

std::optional<std::string> implausible_value(const SharedRecord& r) {
  FormChecker form;
  visit_fields(r, form);
  if (form.fault) return form.fault;

  const struct {
    std::string_view name;
    bool plausible;
  } values[] = {
      {"wind_speed_20m", set_and(r.wind_speed_20m, meteo::wind_speed_in_range(r.wind_speed_20m))},
      {"wind_speed_3m", set_and(r.wind_speed_3m, meteo::wind_speed_in_range(r.wind_speed_3m))},
      // Written together with the speed in mph, always its product with the factor.
      {"wind_speed_20m_ms", std::bit_cast<uint32_t>(r.wind_speed_20m_ms) ==
                                std::bit_cast<uint32_t>(meteo::mph_to_ms(r.wind_speed_20m))},
      {"wind_speed_3m_ms", std::bit_cast<uint32_t>(r.wind_speed_3m_ms) ==
                               std::bit_cast<uint32_t>(meteo::mph_to_ms(r.wind_speed_3m))},
      {"wind_from_20m", meteo::wind_direction_range.contains(r.wind_from_20m)},
      {"wind_from_3m", meteo::wind_direction_range.contains(r.wind_from_3m)},
      {"wind_to_20m", meteo::wind_direction_range.contains(r.wind_to_20m)},
      {"wind_to_3m", meteo::wind_direction_range.contains(r.wind_to_3m)},
      {"delta_t_20m", meteo::delta_t_20m_range.contains(r.delta_t_20m)},
      {"delta_t_10m", meteo::delta_t_10m_range.contains(r.delta_t_10m)},
      {"sigma_theta_20m", meteo::sigma_theta_range.contains(r.sigma_theta_20m)},
      {"sigma_theta_3m", meteo::sigma_theta_range.contains(r.sigma_theta_3m)},
      {"ambient_temp_f", meteo::ambient_temp_range_f.contains(r.ambient_temp_f)},
      {"molecular_weight", set_and(r.molecular_weight, molecular_weight_acceptable(r.molecular_weight))},
  };
  for (const auto& value : values)
    if (!value.plausible) return std::string(value.name) + ": out of its range";
  return std::nullopt;
}

}  // namespace zq
