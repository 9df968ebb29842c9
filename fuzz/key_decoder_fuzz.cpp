// The key decoder on any run of characters and pauses: it never crashes, every key it
// gives is one the programs know, and after a pause nothing is left half read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "frame/platform/key_decoder.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

bool known_key(zq::Key key) {
  return (key >= 1 && key <= 255 && key != 127) || (key >= zq::key_f1 && key <= zq::key_f10) || key == zq::key_other;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  zq::KeyDecoder decoder;
  for (std::size_t i = 0; i < size; ++i) {
    // 0xFF stands for a pause, 0xFE for a key the terminal library recognised; any other
    // byte is a character (a high one as a character beyond ASCII).
    if (data[i] == 0xFF) {
      decoder.time_out();
      require(!decoder.in_sequence());
    } else if (data[i] == 0xFE) {
      decoder.put_key(zq::key_f1);
    } else {
      decoder.put(data[i] < 0x80 ? data[i] : 0x80 + data[i] * 37u);
    }
    while (auto key = decoder.next_key()) require(known_key(*key));
  }
  return 0;
}
