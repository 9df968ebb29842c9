// The state-file reader on any text, sealed with its checksum so that the bytes
// reach the field readers: it never crashes, and a run it accepts is one its
// writer writes back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
  using namespace zq;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first byte chooses: odd, the rest as it stands (checksum and all); even, the rest
  // is the body of a file that is sealed here.
  if (size == 0) return 0;
  const std::string_view rest = bytes.substr(1);
  const std::string text = data[0] % 2 == 0 ? std::string(rest) + state_format::checksum_line(rest) : std::string(rest);
  auto decoded = state_format::decode(text);
  if (auto* run = std::get_if<SavedRun>(&decoded)) {
    // Compared as text: a float that is not a number is never equal to itself.
    const std::string written = state_format::encode(*run);
    auto again = state_format::decode(written);
    require(std::holds_alternative<SavedRun>(again));
    require(state_format::encode(std::get<SavedRun>(again)) == written);
  } else {
    require(!std::get<std::string>(decoded).empty());
  }
  return 0;
}
