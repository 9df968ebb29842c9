#include "platform/settings/settings.h"

#include <arpa/inet.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <variant>

#include "platform/files/files.h"
#include "text/command_options.h"
#include "text/shown_safely.h"

namespace zq {

namespace fs = std::filesystem;

namespace {

std::optional<double> number_in(std::string_view value, double low, double high) {
  double number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (value.empty() || error != std::errc{} || end != value.data() + value.size() || !std::isfinite(number) ||
      number < low || number > high)
    return std::nullopt;
  return number;
}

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

// Each setting's reading of a value into the settings: false for one it cannot take.
bool take_printer(std::string_view value, Settings& settings) {
  constexpr std::string_view cups_prefix = "cups:";
  settings.printer = {};
  if (value.starts_with(cups_prefix))
    settings.printer.cups_queue = std::string(value.substr(cups_prefix.size()));
  else
    settings.printer.file = value;
  return true;
}

bool take_state_directory(std::string_view value, Settings& settings) {
  settings.state_directory = value;
  return true;
}

bool take_time_scale(std::string_view value, Settings& settings) {
  const std::optional<double> scale = number_in(value, 0, 1000);
  if (scale) settings.time_scale = *scale;
  return scale.has_value();
}

bool take_sound(std::string_view value, Settings& settings) {
  constexpr std::string_view wav_prefix = "wav:";
  using Output = SoundChoice::Output;
  if (value == "silent")
    settings.sound = {};
  else if (value == "alsa")
    settings.sound = {Output::sound_card, {}};
  else if (value.starts_with(wav_prefix) && value.size() > wav_prefix.size())
    settings.sound = {Output::wav_file, value.substr(wav_prefix.size())};
  else
    return false;
  return true;
}

bool take_exercise(std::string_view value, Settings& settings) {
  const std::optional<bool> on = switch_value(value);
  if (on) settings.exercise = *on;
  return on.has_value();
}

bool take_latitude(std::string_view value, Settings& settings) {
  settings.site.latitude = number_in(value, -90, 90);
  return settings.site.latitude.has_value();
}

bool take_longitude(std::string_view value, Settings& settings) {
  settings.site.longitude = number_in(value, -180, 180);
  return settings.site.longitude.has_value();
}

bool take_site_name(std::string_view value, Settings& settings) {
  settings.site.name = value;
  return true;
}

bool take_board_listen(std::string_view value, Settings& settings) {
  settings.board.listen = value;
  return listen_address(value);
}

bool take_board_tiles(std::string_view value, Settings& settings) {
  settings.board.tiles = value;
  return web_address(value);
}

bool take_board_certificate(std::string_view value, Settings& settings) {
  settings.board.certificate = value;
  return true;
}

bool take_board_key(std::string_view value, Settings& settings) {
  settings.board.key = value;
  return true;
}

bool take_board_token(std::string_view value, Settings& settings) {
  settings.board.token = value;
  return board_token(value);
}

bool take_board_sender(std::string_view value, Settings& settings) {
  settings.board.sender = value;
  return true;
}

constexpr Setting settings_table[] = {
    {.key = "printer",
     .variable = "ZEPHRAX_PRINTER",
     .meaning = "file or device that printed output is appended to; a\n"
                "directory: a file per run in it; cups: or cups:QUEUE: a\n"
                "CUPS queue, one PDF job per report\n"
                "(default: printer.prn in the working directory)",
     .default_value = "printer.prn",
     .expected = "a file, a device, a directory or cups:QUEUE",
     .take = take_printer},
    {.key = "state_directory",
     .variable = "ZEPHRAX_STATE_DIR",
     .meaning = "directory of the saved run and the assessment log\n"
                "(default: $XDG_STATE_HOME/zephrax, else\n"
                "~/.local/state/zephrax)",
     .default_value = "",
     .expected = "a directory",
     .take = take_state_directory},
    {.key = "time_scale",
     .variable = "ZEPHRAX_TIME_SCALE",
     .meaning = "multiplies every pause, animation and timer\n"
                "(0: no waiting; default 1)",
     .default_value = "1",
     .expected = "a number from 0 to 1000",
     .take = take_time_scale},
    {.key = "sound",
     .variable = "ZEPHRAX_SOUND",
     .meaning = "where the help program's tunes go: silent, wav:PATH (a WAV\n"
                "file of square waves, emptied at start) or alsa (the sound\n"
                "card, in a build that found ALSA); default: silent",
     .default_value = "silent",
     .expected = "silent, wav:PATH or alsa",
     .take = take_sound},
    {.key = "exercise",
     .variable = "ZEPHRAX_EXERCISE",
     .meaning = "1 marks every run as an exercise, as --exercise does\n(default: 0)",
     .default_value = "0",
     .expected = "1 or 0 (yes or no, true or false, on or off)",
     .take = take_exercise},
    {.key = "site.latitude",
     .variable = "ZEPHRAX_SITE_LATITUDE",
     .meaning = "the plant's latitude in degrees, north positive\n(-90 to 90; no default)",
     .default_value = "",
     .expected = "a number from -90 to 90",
     .take = take_latitude},
    {.key = "site.longitude",
     .variable = "ZEPHRAX_SITE_LONGITUDE",
     .meaning = "the plant's longitude in degrees, east positive\n(-180 to 180; no default)",
     .default_value = "",
     .expected = "a number from -180 to 180",
     .take = take_longitude},
    {.key = "site.name",
     .variable = "ZEPHRAX_SITE_NAME",
     .meaning = "the plant's name",
     .default_value = "",
     .expected = "a name",
     .take = take_site_name},
    {.key = "board.listen",
     .variable = "ZEPHRAX_BOARD_LISTEN",
     .meaning = "the address zqboard serves on, ADDRESS:PORT (port 0: a\n"
                "free one); default: 127.0.0.1:8470",
     .default_value = "127.0.0.1:8470",
     .expected = "ADDRESS:PORT, a numeric address and a port up to 65535",
     .take = take_board_listen},
    {.key = "board.tiles",
     .variable = "ZEPHRAX_BOARD_TILES",
     .meaning = "the plant's own map tiles for zqboard, a URL with {z},\n"
                "{x} and {y}; default: no tiles",
     .default_value = "",
     .expected = "an http:// or https:// URL",
     .take = take_board_tiles},
    {.key = "board.certificate",
     .variable = "ZEPHRAX_BOARD_CERTIFICATE",
     .meaning = "zqboard's TLS certificate (PEM), needed off loopback",
     .default_value = "",
     .expected = "a file",
     .take = take_board_certificate},
    {.key = "board.key",
     .variable = "ZEPHRAX_BOARD_KEY",
     .meaning = "the private key of board.certificate (PEM)",
     .default_value = "",
     .expected = "a file",
     .take = take_board_key},
    {.key = "board.token",
     .variable = "ZEPHRAX_BOARD_TOKEN",
     .meaning = "the token zqboard asks of every viewer off loopback: 32\n"
                "or more hex digits, or 22 or more base64 characters",
     .default_value = "",
     .expected = "32 or more hex digits, or 22 or more base64 characters",
     .take = take_board_token},
    {.key = "board.sender",
     .variable = "ZEPHRAX_BOARD_SENDER",
     .meaning = "the CAP alert's sender (zqmap --cap): an address or a\ndomain name",
     .default_value = "",
     .expected = "an address or a domain name",
     .take = take_board_sender},
};

// Longer lines are no settings file's, nor larger files: they keep a foreign file from being read.
constexpr std::size_t max_line_length = 4096;
constexpr std::size_t largest_file = std::size_t{1} << 20;

// "\r" counts as a blank so that lines ending in CRLF read the same. For " a b " the first is 1
// and the last 3, giving 3 characters; inner blanks stay.
std::string_view trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// One pair of enclosing double quotes is no part of the value: "Riverside Works".
std::string_view unquoted(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    return value.substr(1, value.size() - 2);
  return value;
}

const Setting* setting_for_key(std::string_view key) {
  const auto found = std::ranges::find(settings_table, key, &Setting::key);
  return found == std::end(settings_table) ? nullptr : &*found;
}

// The value into the settings, or why the setting cannot take it: what follows the setting's
// name in a message.
std::optional<std::string> taken(const Setting& setting, std::string_view value, Settings& settings) {
  // A setting's text reaches file names, the paper, the maps' XML and the terminal.
  if (!shows_as_is(value)) return "must be UTF-8 text without control characters";
  if (value.empty() || !setting.take(value, settings))
    return "must be " + std::string(setting.expected) + ", not '" + shown_safely(value) + "'";
  return std::nullopt;
}

[[noreturn]] void refuse(const fs::path& file, int line, const std::string& reason) {
  throw SettingsError(printable_path(file) + ":" + std::to_string(line) + ": " + reason);
}

void read_file(const fs::path& file, Settings& settings) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (status.type() == fs::file_type::not_found) return;
  if (error) throw SettingsError(printable_path(file) + ": " + error.message());
  if (!fs::is_regular_file(status)) throw SettingsError(printable_path(file) + ": not a regular file");
  auto text = read_regular_file(file, largest_file);
  if (const auto* problem = std::get_if<FileProblem>(&text))
    throw SettingsError(printable_path(file) + ": " +
                        (problem->too_large ? "too large for a settings file" : problem->reason));
  read_settings_text(std::get<std::string>(text), file, settings);
}

// The home directory: $HOME, else the user's entry in the password database; empty for none.
std::string home_directory(const Environment& environment) {
  std::string home = environment("HOME").value_or("");
  if (home.empty())
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) home = user->pw_dir;
  return home;
}

// A base directory variable of the XDG rules, else the home directory's `fallback`; a relative
// value is to be ignored.
fs::path base_directory(const Environment& environment, std::string_view variable, const char* fallback) {
  if (std::string base = environment(variable).value_or(""); base.starts_with('/')) return base;
  const std::string home = home_directory(environment);
  return home.empty() ? fs::path() : fs::path(home) / fallback;
}

}  // namespace

std::span<const Setting> all_settings() { return settings_table; }

const Setting& setting_with_key(std::string_view key) {
  if (const Setting* setting = setting_for_key(key)) return *setting;
  throw std::logic_error("no setting " + std::string(key));
}

std::string described(const Setting& setting) {
  return std::string(setting.key) + " (" + std::string(setting.variable) + ")";
}

std::string settings_help(std::initializer_list<std::string_view> keys) {
  std::vector<std::string> meanings;
  meanings.reserve(std::size(settings_table));
  std::vector<HelpItem> items;
  for (const Setting& setting : settings_table) {
    if (keys.size() != 0 && std::ranges::find(keys, setting.key) == keys.end()) continue;
    meanings.push_back(std::string(setting.meaning) + "\n(in zephrax.conf: " + std::string(setting.key) +
                       ")");
    items.push_back({setting.variable, meanings.back()});
  }
  return help_list("Settings (environment, else zephrax.conf)", items, 22);
}

std::optional<std::string> process_environment(std::string_view variable) {
  const char* value = std::getenv(std::string(variable).c_str());
  return value ? std::optional<std::string>(value) : std::nullopt;
}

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

void read_settings_text(std::string_view text, const fs::path& file, Settings& settings) {
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view whole = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    if (whole.size() > max_line_length) refuse(file, number, "line too long");
    const std::string_view line = trimmed(whole);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) refuse(file, number, "not a \"key = value\" line");
    const std::string_view key = trimmed(line.substr(0, equals));
    const Setting* setting = setting_for_key(key);
    if (!setting) refuse(file, number, "unknown setting '" + shown_safely(key) + "'");
    if (std::optional<std::string> problem =
            taken(*setting, unquoted(trimmed(line.substr(equals + 1))), settings))
      refuse(file, number, std::string(key) + " " + *problem);
  }
}

std::vector<fs::path> settings_files(const fs::path& system_file, const Environment& environment) {
  std::vector<fs::path> files{system_file};
  if (fs::path base = base_directory(environment, "XDG_CONFIG_HOME", ".config"); !base.empty())
    files.push_back(base / "zephrax" / "zephrax.conf");
  return files;
}

Settings read_settings(const std::vector<fs::path>& files, const Environment& environment) {
  Settings settings;
  if (fs::path base = base_directory(environment, "XDG_STATE_HOME", ".local/state"); !base.empty())
    settings.state_directory = base / "zephrax";
  for (const fs::path& file : files) read_file(file, settings);
  for (const Setting& setting : settings_table) {
    const std::string value = environment(setting.variable).value_or("");
    if (value.empty()) continue;
    if (std::optional<std::string> problem = taken(setting, value, settings))
      throw SettingsError(std::string(setting.variable) + " " + *problem);
  }
  return settings;
}

std::optional<bool> switch_value(std::string_view text) {
  std::string lower(text);
  // Lowers ASCII letters only, whatever the locale. Blanks are not trimmed here, so " on" is
  // neither on nor off.
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const char* on : {"1", "yes", "true", "on"})
    if (lower == on) return true;
  for (const char* off : {"0", "no", "false", "off"})
    if (lower == off) return false;
  return std::nullopt;
}

}  // namespace zq
