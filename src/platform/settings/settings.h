#pragma once
// The settings, read once into one value: from the environment and from two files, the system's
// /etc/zephrax/zephrax.conf and the user's $XDG_CONFIG_HOME/zephrax/zephrax.conf (else
// ~/.config/zephrax/zephrax.conf). The environment wins over the user's file, the user's file
// over the system's. Each file holds "key = value" lines, blank lines and lines starting with
// "#"; a missing file is no file. The table of settings (all_settings) is the one description of
// each: --help, the manual pages and the installed file list it.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// Where printed output goes: a CUPS queue, else a file, a device or a directory.
struct PrinterChoice {
  std::optional<std::string> cups_queue;  // "": the default queue
  std::filesystem::path file = "printer.prn";
};

// Where the help program's tunes go.
struct SoundChoice {
  enum class Output { silent, wav_file, sound_card };
  Output output = Output::silent;
  std::filesystem::path wav_file;
};

// The plant, for zqmap and zqboard.
struct SiteSettings {
  std::optional<double> latitude, longitude;  // WGS84 degrees, north and east positive
  std::string name;
};

// The situation board, zqboard.
struct BoardSettings {
  std::string listen = "127.0.0.1:8470";  // a numeric address and a port
  std::string tiles;                      // a tile URL; empty: no tiles
  std::filesystem::path certificate, key;
  std::string token;
  std::string sender;  // of zqmap's CAP alerts: an address or a domain name
};

struct Settings {
  PrinterChoice printer;
  // The directory of the saved run and the assessment log, not yet made; empty when neither a
  // setting nor a home directory gives one.
  std::filesystem::path state_directory;
  double time_scale = 1;  // multiplies every pause, animation and timer
  SoundChoice sound;
  bool exercise = false;
  SiteSettings site;
  BoardSettings board;
};

struct Setting {
  std::string_view key;       // in the files: "printer"
  std::string_view variable;  // in the environment: "ZEPHRAX_PRINTER"
  std::string_view meaning;   // for --help, lines of at most 58 characters
  // The default as a file would write it; empty for a setting whose default is no value.
  std::string_view default_value;
  std::string_view expected;  // what a value it refuses should have been
  // Stores the value in the settings; false for a value the setting cannot take.
  bool (*take)(std::string_view value, Settings& settings);
};

std::span<const Setting> all_settings();
// The row of a key; throws std::logic_error for a key of no row.
const Setting& setting_with_key(std::string_view key);
// "site.latitude (ZEPHRAX_SITE_LATITUDE)", for a message.
std::string described(const Setting& setting);
// The help's list of the settings `keys` names (of every one for none), each by its variable with
// its meaning and its key.
std::string settings_help(std::initializer_list<std::string_view> keys = {});

// Where the installed system's settings file is.
inline constexpr std::string_view system_settings_file = "/etc/zephrax/zephrax.conf";

// A variable of the environment, or nothing where it is unset.
using Environment = std::function<std::optional<std::string>(std::string_view variable)>;
std::optional<std::string> process_environment(std::string_view variable);

// The files to read, the system's (`system_file`) first: later ones win.
std::vector<std::filesystem::path> settings_files(
    const std::filesystem::path& system_file = system_settings_file,
    const Environment& environment = process_environment);

struct SettingsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The settings of the files, in order, and of the environment, where its variable is set and not
// empty. Throws SettingsError with "FILE:LINE: reason" for the first bad line (one that is no
// "key = value", an unknown key, a value that is not UTF-8 text without control characters or
// that the setting cannot take), "FILE: reason" for a file that exists but cannot be read, and
// "VARIABLE ..." for a bad value in the environment. A value in double quotes is taken without
// them.
Settings read_settings(const std::vector<std::filesystem::path>& files,
                       const Environment& environment = process_environment);

// Whether a board token carries at least 128 bits: 32 or more hex digits (4 bits each), or 22 or
// more characters of base64 (6 bits each; either alphabet, '=' padding not counted).
bool board_token(std::string_view value);

// The lines of one settings file's text, `file` being its name, into the settings; throws
// SettingsError as read_settings does.
void read_settings_text(std::string_view text, const std::filesystem::path& file, Settings& settings);

// An on-off setting's value: "1", "yes", "true", "on" or "0", "no", "false", "off", in any case;
// nothing for another.
std::optional<bool> switch_value(std::string_view text);

}  // namespace zq
