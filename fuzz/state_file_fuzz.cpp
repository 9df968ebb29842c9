// The state-file reader on any text: it never crashes, and a run it accepts is one
// its writer writes back as the same text, so that nothing read is half understood.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "frame/state_file.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto decoded = zq::state_format::decode(text);
  if (auto* run = std::get_if<zq::SavedRun>(&decoded)) {
    std::string written;
    try {
      written = zq::state_format::encode(*run);
    } catch (const std::runtime_error&) {
      std::abort();  // read, but could not be written back
    }
    auto again = zq::state_format::decode(written);
    require(std::holds_alternative<zq::SavedRun>(again));
    require(zq::state_format::encode(std::get<zq::SavedRun>(again)) == written);
  } else {
    require(!std::get<std::string>(decoded).empty());
  }
  return 0;
}
