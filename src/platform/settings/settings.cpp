#include "platform/settings/settings.h"

#include <arpa/inet.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/files/files.h"
#include "text/shown_safely.h"

namespace zq {

namespace fs = std::filesystem;

namespace {

bool any_text(std::string_view value) { return !value.empty(); }

bool number_in(std::string_view value, double low, double high) {
  const std::string text(value);
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(number) && number >= low &&
         number <= high;
}

bool time_scale(std::string_view value) { return number_in(value, 0, 1000); }
bool latitude(std::string_view value) { return number_in(value, -90, 90); }
bool longitude(std::string_view value) { return number_in(value, -180, 180); }
bool on_or_off(std::string_view value) { return switch_value(value).has_value(); }

// A numeric address and a port: 127.0.0.1:8470, [::1]:8470; port 0 asks for a free one.
bool listen_address(std::string_view value) {
  const std::size_t colon = value.rfind(':');
  if (colon == std::string_view::npos) return false;
  std::string host(value.substr(0, colon));
  const std::string_view port = value.substr(colon + 1);
  unsigned number = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
  if (port.empty() || error != std::errc{} || end != port.data() + port.size() || number > 65535)
    return false;
  in6_addr address{};
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    return ::inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &address) == 1;
  return ::inet_pton(AF_INET, host.c_str(), &address) == 1;
}

bool web_address(std::string_view value) {
  return value.starts_with("https://") || value.starts_with("http://");
}

constexpr Setting settings[] = {
    {"printer", "ZEPHRAX_PRINTER",
     "file or device that printed output is appended to; a\n"
     "directory: a file per run in it; cups: or cups:QUEUE: a\n"
     "CUPS queue, one PDF job per report\n"
     "(default: printer.prn in the working directory)",
     any_text, "a file or device"},
    {"state_directory", "ZEPHRAX_STATE_DIR",
     "directory of the saved run and the assessment log\n"
     "(default: $XDG_STATE_HOME/zephrax, else\n"
     "~/.local/state/zephrax)",
     any_text, "a directory"},
    {"time_scale", "ZEPHRAX_TIME_SCALE",
     "multiplies every pause, animation and timer\n"
     "(0: no waiting; default 1)",
     time_scale, "a number from 0 to 1000"},
    {"sound", "ZEPHRAX_SOUND",
     "where the help program's tunes go: silent, wav:PATH (a WAV\n"
     "file of square waves, emptied at start) or alsa (the sound\n"
     "card, in a build that found ALSA); default: silent",
     any_text, "silent, wav:PATH or alsa"},
    {"exercise", "ZEPHRAX_EXERCISE", "1 marks every run as an exercise, as --exercise does\n(default: 0)",
     on_or_off, "1 or 0 (yes or no, true or false, on or off)"},
    {"site.latitude", "ZEPHRAX_SITE_LATITUDE", "the plant's latitude in degrees, north positive", latitude,
     "a number from -90 to 90"},
    {"site.longitude", "ZEPHRAX_SITE_LONGITUDE", "the plant's longitude in degrees, east positive", longitude,
     "a number from -180 to 180"},
    {"site.name", "ZEPHRAX_SITE_NAME", "the plant's name", any_text, "a name"},
    {"board.listen", "ZEPHRAX_BOARD_LISTEN",
     "the address zqboard serves on, ADDRESS:PORT (port 0: a\n"
     "free one); default: 127.0.0.1:8470",
     listen_address, "ADDRESS:PORT, a numeric address and a port up to 65535"},
    {"board.tiles", "ZEPHRAX_BOARD_TILES",
     "the plant's own map tiles for zqboard, a URL with {z},\n"
     "{x} and {y}; default: no tiles",
     web_address, "an http:// or https:// URL"},
    {"board.certificate", "ZEPHRAX_BOARD_CERTIFICATE", "zqboard's TLS certificate (PEM), needed off loopback",
     any_text, "a file"},
    {"board.key", "ZEPHRAX_BOARD_KEY", "the private key of board.certificate (PEM)", any_text, "a file"},
    {"board.token", "ZEPHRAX_BOARD_TOKEN",
     "the token zqboard asks of every viewer off loopback: 32\n"
     "or more hex digits, or 22 or more base64 characters",
     board_token, "32 or more hex digits, or 22 or more base64 characters"},
    {"board.sender", "ZEPHRAX_BOARD_SENDER",
     "the CAP alert's sender (zqmap --cap): an address or a\ndomain name", any_text,
     "an address or a domain name"},
};

// Longer lines are no settings file's; they keep a foreign file from being read whole.
constexpr std::size_t max_line_length = 4096;

std::string_view trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

const Setting* setting_for_key(std::string_view key) {
  for (const Setting& setting : settings)
    if (setting.key == key) return &setting;
  return nullptr;
}

std::string where(const fs::path& file, int line) {
  return printable_path(file) + ":" + std::to_string(line);
}

// The settings of one file into `values`, or why the file cannot be taken.
std::optional<std::string> read_file(const fs::path& file, std::map<std::string_view, std::string>& values) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (status.type() == fs::file_type::not_found) return std::nullopt;
  if (error) return printable_path(file) + ": " + error.message();
  if (!fs::is_regular_file(status)) return printable_path(file) + ": not a regular file";
  std::ifstream in(file);
  if (!in) return printable_path(file) + ": cannot be read: " + std::strerror(errno);
  int number = 0;
  for (std::string text; std::getline(in, text);) {
    ++number;
    if (text.size() > max_line_length) return where(file, number) + ": line too long";
    const std::string_view line = trimmed(text);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return where(file, number) + ": not a \"key = value\" line";
    const std::string_view key = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    const Setting* setting = setting_for_key(key);
    if (!setting) return where(file, number) + ": unknown setting '" + shown_safely(key) + "'";
    if (!setting->accepts(value))
      return where(file, number) + ": " + std::string(key) + " must be " + std::string(setting->expected);
    values[setting->variable] = std::string(value);
  }
  if (in.bad()) return printable_path(file) + ": cannot be read";
  return std::nullopt;
}

std::string user_config_home() {
  // Relative values of the base directory variable are to be ignored.
  if (const char* base = std::getenv("XDG_CONFIG_HOME"); base && base[0] == '/') return base;
  const char* home = std::getenv("HOME");
  std::string directory = home ? home : "";
  if (directory.empty())
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) directory = user->pw_dir;
  return directory.empty() ? "" : directory + "/.config";
}

}  // namespace

std::span<const Setting> all_settings() { return settings; }

bool board_token(std::string_view value) {
  const auto is_hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  const auto is_base64 = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '/' || c == '-' || c == '_';
  };
  std::string_view text = value;
  while (text.ends_with('=')) text.remove_suffix(1);  // base64's padding carries no bits
  if (text.size() == value.size() && std::ranges::all_of(text, is_hex)) return text.size() >= 32;
  return std::ranges::all_of(text, is_base64) && text.size() >= 22;
}

std::vector<fs::path> settings_files(const fs::path& system_file) {
  std::vector<fs::path> files{system_file};
  if (std::string base = user_config_home(); !base.empty())
    files.push_back(fs::path(base) / "zephrax" / "zephrax.conf");
  return files;
}

std::optional<std::string> apply_settings_files(const std::vector<fs::path>& files) {
  std::map<std::string_view, std::string> values;
  for (const fs::path& file : files)
    if (std::optional<std::string> problem = read_file(file, values)) return problem;
  for (const auto& [variable, value] : values) {
    const std::string name(variable);
    const char* set = std::getenv(name.c_str());
    if (!set || !*set) ::setenv(name.c_str(), value.c_str(), 1);
  }
  return std::nullopt;
}

std::optional<bool> switch_value(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const char* on : {"1", "yes", "true", "on"})
    if (lower == on) return true;
  for (const char* off : {"0", "no", "false", "off"})
    if (lower == off) return false;
  return std::nullopt;
}

}  // namespace zq
