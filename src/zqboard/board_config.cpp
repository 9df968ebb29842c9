#include "zqboard/board_config.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>

#include "log/assessment_log.h"
#include "platform/files/files.h"
#include "text/shown_safely.h"

namespace zq::zqboard {

namespace {

constexpr std::size_t largest_pem = 1 << 20;

std::string pem_file(const std::filesystem::path& file, std::string_view name) {
  const auto content = read_regular_file(file, largest_pem);
  if (const auto* problem = std::get_if<FileProblem>(&content))
    throw ConfigError(std::string(name) + ": cannot read " + printable_path(file) + ": " + problem->reason);
  return std::get<std::string>(content);
}

}  // namespace

std::optional<ListenAddress> listen_address(std::string_view text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view host = text.substr(0, colon), port_text = text.substr(colon + 1);
  unsigned port = 0;
  const auto [end, error] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  if (port_text.empty() || error != std::errc{} || end != port_text.data() + port_text.size() || port > 65535)
    return std::nullopt;
  ListenAddress listen;
  listen.host = std::string(host);
  listen.text = std::string(text);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    auto& address = reinterpret_cast<sockaddr_in6&>(listen.address);
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(static_cast<uint16_t>(port));
    if (::inet_pton(AF_INET6, std::string(host.substr(1, host.size() - 2)).c_str(), &address.sin6_addr) != 1)
      return std::nullopt;
    listen.length = sizeof address;
    listen.loopback = IN6_IS_ADDR_LOOPBACK(&address.sin6_addr);
  } else {
    auto& address = reinterpret_cast<sockaddr_in&>(listen.address);
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::inet_pton(AF_INET, std::string(host).c_str(), &address.sin_addr) != 1) return std::nullopt;
    listen.length = sizeof address;
    listen.loopback = (ntohl(address.sin_addr.s_addr) >> 24) == 127;
  }
  return listen;
}

BoardConfig board_config(const CommandLine& command_line, const Settings& settings) {
  BoardConfig config;
  const BoardSettings& board = settings.board;
  const std::string listen_text = command_line.listen ? *command_line.listen : board.listen;
  const std::optional<ListenAddress> listen = listen_address(listen_text);
  if (!listen)
    throw ConfigError("--listen must be ADDRESS:PORT, a numeric address and a port up to 65535, not \"" +
                      shown_safely(listen_text) + "\"");
  config.listen = *listen;
  config.token = board.token;
  if (!config.listen.loopback) {
    if (board.certificate.empty())
      throw ConfigError("board.certificate is needed to serve " + listen_text +
                        ": any address but loopback is served over TLS only");
    if (board.key.empty())
      throw ConfigError("board.key is needed to serve " + listen_text +
                        ": any address but loopback is served over TLS only");
    if (config.token.empty())
      throw ConfigError("board.token is needed to serve " + listen_text +
                        ": any address but loopback is served to viewers with the token only");
  }
  if (board.certificate.empty() != board.key.empty())
    throw ConfigError(board.certificate.empty() ? "board.certificate is needed with board.key"
                                                : "board.key is needed with board.certificate");
  if (!board.certificate.empty()) {
    config.certificate_pem = pem_file(board.certificate, "board.certificate");
    config.key_pem = pem_file(board.key, "board.key");
  }
  config.tiles = board.tiles;
  config.sender = board.sender;

  if (!command_line.log && settings.state_directory.empty())
    throw ConfigError("no home directory, so no assessment log: give --log FILE");
  config.log = command_line.log ? *command_line.log : settings.state_directory / assessment_log_name;
  if (!settings.printer.cups_queue) {
    std::error_code error;
    if (std::filesystem::is_directory(settings.printer.file, error))
      config.printer_directory = settings.printer.file;
  }
  try {
    config.site = zqmap::site_of(settings.site);
  } catch (const zqmap::SiteError& e) {
    config.site_problem = e.what();
  }
  return config;
}

}  // namespace zq::zqboard
