/*
 * Derives and stores the dependent weather fields: the compass sector from a wind direction, m/s
 * from mph, and the stability class text from a measurement or a chosen class. The setters write
 * into the record without checking ranges, so callers validate first. Whichever stability setter
 * runs last decides the class text of a release.
 */
#include "meteo/wind.h"

#include <array>

#include "dispersion/stability.h"

namespace zq::meteo {

namespace {

struct Sector {
  float upper_bound;  // to-directions above the previous bound up to this one
  std::string_view name;
};

// Clockwise from north; to-directions above the last bound are north again.
constexpr std::array<Sector, 16> sectors{{
    {11, "N"},
    {34, "NNE"},
    {56, "NE"},
    {79, "ENE"},
    {101, "E"},
    {124, "ESE"},
    {146, "SE"},
    {169, "SSE"},
    {191, "S"},
    {214, "SSW"},
    {237, "SW"},
    {259, "WSW"},
    {281, "W"},
    {304, "WNW"},
    {326, "NW"},
    {349, "NNW"},
}};

// Each level has its own classifier and its own texts: -0.1 at ground level gives "   C/SLIGHTY
// UNSTABLE", while the elevated class C reads "  C/SLIGHTLY UNSTABLE".
std::string_view class_text_by_delta_t(ReleaseLevel level, float delta_t) {
  using namespace dispersion;
  return level == ReleaseLevel::elevated ? class_texts.at(class_from_delta_t_20m(delta_t))
                                         : delta_t_10m_class_texts.at(class_from_delta_t_10m(delta_t));
}

}  // namespace

bool wind_speed_in_range(float mph) { return wind_speed_range_mph.contains(mph); }

const Range& delta_t_range(ReleaseLevel level) {
  return level == ReleaseLevel::elevated ? delta_t_20m_range : delta_t_10m_range;
}

float mph_to_ms(float mph) { return mph * ms_per_mph; }

// Keeps 0..360 within the circle: 180 gives 360, not 0, and 360 gives 180.
float wind_to(float from_deg) { return from_deg <= 180.0f ? from_deg + 180.0f : from_deg - 180.0f; }

std::string_view sector_of(float to_deg) {
  // The first bound not below the direction wins, so the table must stay ascending: 11 is N, 11.5
  // is NNE, and 350 passes every bound and gets N after the loop.
  for (const auto& sector : sectors) {
    if (to_deg <= sector.upper_bound) return sector.name;
  }
  return sectors.front().name;
}

void compute_sectors(SharedRecord& record) {
  record.sector_ground = sector_of(record.wind_to_3m);
  record.sector_elevated = sector_of(record.wind_to_20m);
}

void set_wind_direction(SharedRecord& record, ReleaseLevel level, float from_deg) {
  const auto fields = dispersion::level_fields(record, level);
  fields.wind_from = from_deg;
  // Must be stored before compute_sectors, which reads the to-directions back from the record.
  fields.wind_to = wind_to(from_deg);
  compute_sectors(record);
}

void set_wind_speed(SharedRecord& record, ReleaseLevel level, float mph) {
  const auto fields = dispersion::level_fields(record, level);
  fields.wind_speed_mph = mph;
  fields.wind_speed_ms = mph_to_ms(mph);
}

void set_ambient_temperature(SharedRecord& record, float temp_f) { record.ambient_temp_f = temp_f; }

void set_delta_t(SharedRecord& record, ReleaseLevel level, float delta_t) {
  const auto fields = dispersion::level_fields(record, level);
  fields.delta_t = delta_t;
  fields.stability = class_text_by_delta_t(level, delta_t);
}

void set_sigma_theta(SharedRecord& record, ReleaseLevel level, float sigma_theta) {
  const auto fields = dispersion::level_fields(record, level);
  fields.sigma_theta = sigma_theta;
  // One classifier and one set of texts serve both levels, unlike delta T.
  fields.stability = dispersion::class_texts.at(dispersion::class_from_sigma_theta(sigma_theta));
}

void set_stability_by_title(SharedRecord& record, ReleaseLevel level, int class_index) {
  dispersion::level_fields(record, level).stability = dispersion::class_texts.at(class_index);
}

void copy_elevated_stability_to_ground(SharedRecord& record) {
  // Copies the text only: the ground measurements stay, and later elevated changes do not follow.
  record.stability_ground = record.stability_elevated;
}

}  // namespace zq::meteo
