// The keys file reader on any text: it never crashes; every key it gives is one the
// programs know (or the timer's wait), and a bad token is named on a line of the text
// with nothing in it that could steer the terminal it is reported on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/headless/key_script.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

bool is_known_key(zq::Key key) {
  return zq::is_printable(key) || key == zq::key_backspace || key == '\t' || key == zq::key_enter ||
         key == zq::key_escape || (key >= zq::function_key(1) && key <= zq::function_key(10)) ||
         key == zq::key_other || key == zq::key_tick;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto result = zq::read_key_script(text);
  if (auto* keys = std::get_if<std::vector<zq::Key>>(&result)) {
    require(std::ranges::all_of(*keys, is_known_key));
    return 0;
  }
  const auto& error = std::get<zq::KeyScriptError>(result);
  require(error.line >= 1 && error.line <= std::ranges::count(text, '\n') + 1);
  require(!error.token.empty() && !error.reason.empty());
  require(std::ranges::none_of(error.token, [](unsigned char c) { return c < 0x20 || c == 0x7f; }));
  return 0;
}
