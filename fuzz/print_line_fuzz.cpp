// Printed lines built from any text: a text item never carries a control code to the
// printer, and the column counts the characters printed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frame/printer.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zq::PrintLine line;
  line.text(text);
  for (char c : line.bytes()) require(static_cast<unsigned char>(c) >= 32 && c != 127);
  require(line.column() == 1 + static_cast<int>(line.bytes().size()));
  const int column = line.column();
  line.colour(1).tab(size % 100).text(text.substr(0, size / 2));
  require(line.column() >= column);
  return 0;
}
