#pragma once
// How the board is to be served, from its command line and settings, with the rule that keeps it
// safe: any address but loopback is served over TLS, to viewers that give the token.

#include <sys/socket.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/settings/settings.h"
#include "zqmap/site.h"

namespace zq::zqboard {

struct ListenAddress {
  sockaddr_storage address{};
  socklen_t length = 0;
  bool loopback = false;
  std::string host;  // as a URL writes it: 127.0.0.1, [::1]
  std::string text;  // as it was given: 127.0.0.1:8470
};

// "ADDRESS:PORT" with a numeric IPv4 address or an IPv6 one in brackets; nothing for another text.
std::optional<ListenAddress> listen_address(std::string_view text);

struct BoardConfig {
  ListenAddress listen;
  std::string certificate_pem, key_pem;  // both empty: plain HTTP
  std::string token;                     // empty: none asked for
  std::string tiles;                     // the tile server's URL template, or empty
  std::string sender;                    // the CAP alerts' sender (board.sender), or empty
  std::filesystem::path log;
  std::optional<std::filesystem::path> printer_directory;  // where the runs' stream files are
  std::optional<zqmap::Site> site;
  std::string site_problem;  // why there is no site, for the map's place
  bool tls() const { return !certificate_pem.empty(); }
};

// The one line a start is refused with, naming the setting.
struct ConfigError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct CommandLine {
  std::optional<std::filesystem::path> log;
  std::optional<std::string> listen;
};

// From the command line and the settings (read and checked already).
BoardConfig board_config(const CommandLine& command_line, const Settings& settings);

}  // namespace zq::zqboard
