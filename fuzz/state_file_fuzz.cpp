// The state-file reader on any text: it never crashes, and a run it accepts is one
// its writer writes back as the same text, so that nothing read is half understood.
// Each text is read twice: as it stands, and sealed again with the checksum of its
// lines (those before its last checksum line, if it has one), so that altered lines
// get past the checksum to the readers of the fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "launcher/state_file.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

void read_and_write_back(std::string_view text) {
  auto decoded = zq::state_format::decode(text);
  if (auto* run = std::get_if<zq::SavedRun>(&decoded)) {
    std::string written;
    try {
      written = zq::state_format::encode(*run);
    } catch (const std::runtime_error&) {
      std::abort();  // read, but could not be written back
    }
    // Compared as text: a float that is not a number is never equal to itself.
    auto again = zq::state_format::decode(written);
    require(std::holds_alternative<zq::SavedRun>(again));
    require(zq::state_format::encode(std::get<zq::SavedRun>(again)) == written);
  } else {
    require(!std::get<std::string>(decoded).empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  read_and_write_back(text);
  const std::size_t seal = text.rfind("\nchecksum ");
  const std::string_view body = seal == std::string_view::npos ? text : text.substr(0, seal + 1);
  read_and_write_back(std::string(body) + zq::state_format::checksum_line(body));
  return 0;
}
