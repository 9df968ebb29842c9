#pragma once
// The plant's place: latitude and longitude on WGS84 in decimal degrees, and its name, from the
// settings site.latitude, site.longitude and site.name.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zq::zqmap {

struct Site {
  double latitude = 0, longitude = 0;
  std::string name;  // may be empty
};

// A setting by its name ("site.latitude"), or nothing where it is not set.
using Settings = std::function<std::optional<std::string>(std::string_view name)>;

// The settings as the environment gives them: site.latitude is ZEPHRAX_SITE_LATITUDE. The one
// place the site's settings are read from, so that settings files can feed it as well.
std::optional<std::string> environment_setting(std::string_view name);

// A setting as a message names it: "site.name (ZEPHRAX_SITE_NAME)".
std::string setting_described(std::string_view setting);

struct SiteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws SiteError naming the setting that is missing, not a number or out of its range.
Site read_site(const Settings& settings = environment_setting);

}  // namespace zq::zqmap
