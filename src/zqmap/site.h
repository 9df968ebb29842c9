#pragma once
// The plant's place: latitude and longitude on WGS84 in decimal degrees, and its name, from the
// site's settings (site.latitude, site.longitude and site.name; platform/settings/settings.h,
// which refuses a value out of its range).

#include <stdexcept>
#include <string>

#include "platform/settings/settings.h"

namespace zq::zqmap {

struct Site {
  double latitude = 0, longitude = 0;
  std::string name;  // may be empty
};

struct SiteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws SiteError naming the setting that is not set.
Site site_of(const SiteSettings& settings);

}  // namespace zq::zqmap
