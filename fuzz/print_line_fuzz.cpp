// Printed lines built from any sequence of pieces (texts of any bytes, tabs,
// colours, double width, degree marks, form feeds): a text piece never carries a
// control code to the printer, the column counts the characters printed, and the
// stream of such lines is one the printer-stream reader accepts whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dialogue/printer.h"
#include "zqprint/stream_reader.h"

namespace {
void require(bool holds) {
  if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace zq;
  static constexpr int colours[] = {ribbon::black, ribbon::magenta, ribbon::cyan, ribbon::orange};
  std::string stream;
  PrintLine line;
  int expected_column = 1;
  std::size_t i = 0;
  while (i < size) {
    const uint8_t op = data[i++];
    const uint8_t arg = i < size ? data[i] : 0;
    switch (op % 7) {
      case 0: {  // a text: the next arg bytes, whatever they are
        const std::size_t length = std::min<std::size_t>(arg % 64, size - std::min(size, i + 1));
        const std::string_view text(reinterpret_cast<const char*>(data) + i + 1, length);
        const std::size_t before = line.bytes().size();
        line.text(text);
        for (std::size_t b = before; b < line.bytes().size(); ++b) {
          const auto c = static_cast<unsigned char>(line.bytes()[b]);
          require(c >= 32 && c != 127);
        }
        expected_column += static_cast<int>(line.bytes().size() - before);
        i += 1 + length;
        break;
      }
      case 1:
        line.tab(arg % 90);
        if (arg % 90 > expected_column) expected_column = arg % 90;
        ++i;
        break;
      case 2:
        line.colour(colours[arg % 4]), ++i;
        break;
      case 3:
        line.wide();
        break;
      case 4:
        line.degree(), ++expected_column;
        break;
      case 5:
        line.form_feed();
        break;
      case 6:  // the line is printed (CR LF) and the next begins
        require(line.column() == expected_column);
        stream += line.bytes() + "\r\n";
        line = PrintLine();
        expected_column = 1;
        break;
    }
  }
  require(line.column() == expected_column);
  stream += line.bytes() + "\r\n";
  const zqprint::Paper paper = zqprint::read_stream(stream);
  require(!paper.error);
  return 0;
}
