#include "zqmap/site.h"

namespace zq::zqmap {

namespace {

double degrees(const std::optional<double>& value, std::string_view key) {
  if (!value)
    throw SiteError("no site: " + described(setting_with_key(key)) +
                    " is not set (the plant's place in WGS84 degrees)");
  return *value;
}

}  // namespace

Site site_of(const SiteSettings& settings) {
  return {.latitude = degrees(settings.latitude, "site.latitude"),
          .longitude = degrees(settings.longitude, "site.longitude"),
          .name = settings.name};
}

}  // namespace zq::zqmap
