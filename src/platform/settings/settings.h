#pragma once
// The settings, from the environment and from two files: the system's
// /etc/zephrax/zephrax.conf and the user's $XDG_CONFIG_HOME/zephrax/zephrax.conf
// (else ~/.config/zephrax/zephrax.conf). The environment wins over the user's
// file, the user's file over the system's. Each file holds "key = value" lines,
// blank lines and lines starting with "#"; a missing file is no file.
//
// A value taken from a file is put into the environment under the setting's
// variable, so that every part of the system reads a setting in one place,
// whichever of the three gave it.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

struct Setting {
  std::string_view key;       // in the files: "printer"
  std::string_view variable;  // in the environment: "ZEPHRAX_PRINTER"
  std::string_view meaning;   // for --help, lines of at most 58 characters
  bool (*accepts)(std::string_view value);
  std::string_view expected;  // what a value it refuses should have been
};

std::span<const Setting> all_settings();

// Where the installed system's settings file is.
inline constexpr std::string_view system_settings_file = "/etc/zephrax/zephrax.conf";

// The files to read, the system's (`system_file`) first: later ones win.
std::vector<std::filesystem::path> settings_files(
    const std::filesystem::path& system_file = system_settings_file);

// Reads the files in order and sets the variable of every setting they give that the
// environment leaves unset or empty. Returns "FILE:LINE: reason" for the first bad line (an
// unknown key, a line that is no "key = value", a value the setting cannot take), or
// "FILE: reason" for a file that exists but cannot be read; the environment is then unchanged.
std::optional<std::string> apply_settings_files(const std::vector<std::filesystem::path>& files);

// Whether a board token carries at least 128 bits: 32 or more hex digits (4 bits each), or 22 or
// more characters of base64 (6 bits each; either alphabet, '=' padding not counted).
bool board_token(std::string_view value);

// An on-off setting's value: "1", "yes", "true", "on" or "0", "no", "false", "off", in any case;
// nothing for another.
std::optional<bool> switch_value(std::string_view text);

}  // namespace zq
