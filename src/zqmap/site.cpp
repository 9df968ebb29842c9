#include "zqmap/site.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "text/shown_safely.h"

namespace zq::zqmap {

namespace {

// ZEPHRAX_SITE_LATITUDE for site.latitude.
std::string variable_name(std::string_view setting) {
  std::string name = "ZEPHRAX_";
  for (char c : setting)
    name += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

double degrees(const Settings& settings, std::string_view setting, double limit) {
  const std::optional<std::string> text = settings(setting);
  if (!text || text->empty())
    throw SiteError("no site: " + setting_described(setting) +
                    " is not set (the plant's place in WGS84 degrees)");
  double value = 0;
  const char* end = text->data() + text->size();
  auto [stop, error] = std::from_chars(text->data(), end, value);
  if (error != std::errc{} || stop != end || !std::isfinite(value))
    throw SiteError(setting_described(setting) + " is not a number of degrees: \"" + shown_safely(*text) + "\"");
  if (std::abs(value) > limit) {
    const std::string bound = std::to_string(static_cast<int>(limit));
    throw SiteError(setting_described(setting) + " is out of range: " + shown_safely(*text) + " (-" + bound + " to " +
                    bound + ")");
  }
  return value;
}

}  // namespace

std::string setting_described(std::string_view setting) {
  return std::string(setting) + " (" + variable_name(setting) + ")";
}

std::optional<std::string> environment_setting(std::string_view name) {
  const char* value = std::getenv(variable_name(name).c_str());
  return value ? std::optional<std::string>(value) : std::nullopt;
}

Site read_site(const Settings& settings) {
  Site site;
  site.latitude = degrees(settings, "site.latitude", 90);
  site.longitude = degrees(settings, "site.longitude", 180);
  site.name = settings("site.name").value_or("");
  return site;
}

}  // namespace zq::zqmap
