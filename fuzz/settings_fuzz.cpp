// The settings reader on any text, as a settings file and as a variable of the environment: it
// never crashes; what it takes is text fit for a file name, the paper, XML and the terminal, each
// number within its range; what it refuses is named in one bounded line, with the file and a line
// of the text, and nothing in it could steer the terminal it is reported on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/settings/settings.h"
#include "text/shown_safely.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

// A taken text: empty (not given) or shown as it is.
void require_fit(std::string_view text) { require(zq::shows_as_is(text)); }

void require_taken_well(const zq::Settings& s) {
  require_fit(s.printer.file.string());
  if (s.printer.cups_queue) require_fit(*s.printer.cups_queue);
  require_fit(s.state_directory.string());
  require(s.time_scale >= 0 && s.time_scale <= 1000);
  require_fit(s.sound.wav_file.string());
  require(!s.site.latitude || (*s.site.latitude >= -90 && *s.site.latitude <= 90));
  require(!s.site.longitude || (*s.site.longitude >= -180 && *s.site.longitude <= 180));
  for (std::string_view text :
       {std::string_view(s.site.name), std::string_view(s.board.listen), std::string_view(s.board.tiles),
        std::string_view(s.board.token), std::string_view(s.board.sender)})
    require_fit(text);
  require_fit(s.board.certificate.string());
  require_fit(s.board.key.string());
}

void require_named_well(std::string_view message, std::string_view where) {
  require(message.starts_with(where));
  require(zq::shows_as_is(message));
  require(message.find('\n') == std::string_view::npos);
  require(message.size() < 512);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zq::Settings settings;
  try {
    zq::read_settings_text(text, "fuzz.conf", settings);
    require_taken_well(settings);
  } catch (const zq::SettingsError& e) {
    const std::string_view message = e.what();
    require_named_well(message, "fuzz.conf:");
    const std::size_t line = std::strtoul(message.substr(10).data(), nullptr, 10);
    require(line >= 1 && line <= static_cast<std::size_t>(std::ranges::count(text, '\n')) + 1);
  }

  // The text's first line as the variable its first byte picks; the home from the password file.
  if (text.empty()) return 0;
  const auto settings_list = zq::all_settings();
  const zq::Setting& chosen = settings_list[static_cast<unsigned char>(text[0]) % settings_list.size()];
  const std::string_view rest = text.substr(1);
  const std::string value(rest.substr(0, rest.find('\n')));
  const zq::Environment environment = [&](std::string_view name) -> std::optional<std::string> {
    if (name == chosen.variable) return value;
    return std::nullopt;
  };
  try {
    require_taken_well(zq::read_settings({}, environment));
  } catch (const zq::SettingsError& e) {
    require_named_well(e.what(), chosen.variable);
  }
  return 0;
}
