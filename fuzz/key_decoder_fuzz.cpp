// The key decoder on any characters, keys the terminal library recognised and
// escape-delay timeouts: it never crashes, every key it gives is one the programs
// know, nothing is left waiting after a timeout, and no character inside an escape
// sequence comes out as a character key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/terminal/key_decoder.h"
#include "screen/keys.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

bool is_known_key(zq::Key key) {
  return (key >= 1 && key <= 255) || (key >= zq::function_key(1) && key <= zq::function_key(10)) ||
         key == zq::key_other;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace zq;
  KeyDecoder decoder;
  std::size_t i = 0;
  // The keys given since the last look; the first of them ends a sequence when one was open.
  auto take_keys = [&](bool sequence_was_open) {
    int keys = 0;
    while (std::optional<Key> key = decoder.next_key()) {
      require(is_known_key(*key));
      if (keys == 0 && sequence_was_open) require(*key == key_other || *key == key_escape);
      ++keys;
    }
    return keys;
  };
  while (i < size) {
    const uint8_t byte = data[i++];
    const bool was_in_sequence = decoder.in_sequence();
    if (byte == 0xFF) {  // the escape delay passes
      decoder.time_out();
      require(!decoder.in_sequence());
      require(take_keys(was_in_sequence) == (was_in_sequence ? 1 : 0));
    } else if (byte == 0xFE && i < size) {  // a key the terminal library decoded
      decoder.put_key(function_key(1 + data[i++] % 10));
      require(take_keys(was_in_sequence) == (was_in_sequence ? 2 : 1));
    } else if (byte >= 0xF0 && i + 1 < size) {  // a character beyond Latin-1
      decoder.put(static_cast<char32_t>((byte & 0x0F) << 16 | data[i] << 8 | data[i + 1]));
      i += 2;
      take_keys(was_in_sequence);
    } else {
      decoder.put(byte);
      const int keys = take_keys(was_in_sequence);
      // A character inside a sequence ends it or not; an Esc followed by a control
      // character gives the Esc key, then that key; a control string broken off by
      // an Esc gives the string, then what the Esc begins.
      if (was_in_sequence)
        require(keys <= 3);
      else
        require(keys == (byte == 27 ? 0 : 1));
    }
  }
  return 0;
}
