#include "zqboard/board_config.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>
#include <cstdlib>
#include <stdexcept>

#include "launcher/state_file.h"
#include "log/assessment_log.h"
#include "platform/files/files.h"
#include "platform/settings/settings.h"
#include "text/shown_safely.h"

namespace zq::zqboard {

namespace {

constexpr std::size_t largest_pem = 1 << 20;

// The setting's value (empty when unset), refused as the settings files refuse it.
std::string setting(std::string_view key) {
  for (const Setting& setting : all_settings()) {
    if (setting.key != key) continue;
    const char* value = std::getenv(std::string(setting.variable).c_str());
    if (!value || !*value) return "";
    if (!setting.accepts(value))
      throw ConfigError(std::string(key) + " must be " + std::string(setting.expected) + ", not \"" +
                        shown_safely(value) + "\"");
    return value;
  }
  throw std::logic_error("no setting " + std::string(key));
}

std::string pem_file(const std::string& file, std::string_view name) {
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

BoardConfig board_config(const CommandLine& command_line) {
  BoardConfig config;
  std::string listen_text = setting("board.listen");
  if (command_line.listen) listen_text = *command_line.listen;
  if (listen_text.empty()) listen_text = default_listen;
  const std::optional<ListenAddress> listen = listen_address(listen_text);
  if (!listen)
    throw ConfigError("--listen must be ADDRESS:PORT, a numeric address and a port up to 65535, not \"" +
                      shown_safely(listen_text) + "\"");
  config.listen = *listen;

  const std::string certificate = setting("board.certificate"), key = setting("board.key");
  config.token = setting("board.token");
  if (!config.listen.loopback) {
    if (certificate.empty())
      throw ConfigError("board.certificate is needed to serve " + listen_text +
                        ": any address but loopback "
                        "is served over TLS only");
    if (key.empty())
      throw ConfigError("board.key is needed to serve " + listen_text +
                        ": any address but loopback is served "
                        "over TLS only");
    if (config.token.empty())
      throw ConfigError("board.token is needed to serve " + listen_text +
                        ": any address but loopback is "
                        "served to viewers with the token only");
  }
  if (certificate.empty() != key.empty())
    throw ConfigError(certificate.empty() ? "board.certificate is needed with board.key"
                                          : "board.key is needed with board.certificate");
  if (!certificate.empty()) {
    config.certificate_pem = pem_file(certificate, "board.certificate");
    config.key_pem = pem_file(key, "board.key");
  }

  config.tiles = setting("board.tiles");
  config.sender = setting("board.sender");

  try {
    config.log = command_line.log ? *command_line.log : chosen_state_directory() / assessment_log_name;
  } catch (const std::exception& e) {
    throw ConfigError(e.what());
  }
  if (const std::string printer = setting("printer"); !printer.empty()) {
    std::error_code error;
    if (std::filesystem::is_directory(printer, error)) config.printer_directory = printer;
  }
  try {
    config.site = zqmap::read_site();
  } catch (const zqmap::SiteError& e) {
    config.site_problem = e.what();
  }
  return config;
}

}  // namespace zq::zqboard
