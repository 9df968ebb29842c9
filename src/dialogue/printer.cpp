#include "dialogue/printer.h"

#include "text/cp437.h"

namespace zq {

namespace {

constexpr char escape = 27;
constexpr char shift_out = 14;
constexpr char form_feed_byte = 12;
const std::string superscript_on = {escape, 'S', '0'};
const std::string superscript_off = {escape, 'T'};

}  // namespace

// Text never carries control codes to the printer, whatever a record's text holds:
// those go only through control().
PrintLine& PrintLine::text(std::string_view utf8) {
  std::string cp437 = utf8_to_cp437(utf8);
  for (char& c : cp437)
    if (static_cast<uint8_t>(c) < 32 || c == 127) c = '?';
  bytes_ += cp437;
  column_ += static_cast<int>(cp437.size());
  return *this;
}

PrintLine& PrintLine::control(std::string_view bytes) {
  bytes_ += bytes;
  return *this;
}

PrintLine& PrintLine::tab(int column) {
  if (column > column_) {
    bytes_.append(static_cast<std::size_t>(column - column_), ' ');
    column_ = column;
  }
  return *this;
}

PrintLine& PrintLine::colour(int n) { return control(std::string{escape, 'r', static_cast<char>(n)}); }

PrintLine& PrintLine::wide() { return control({&shift_out, 1}); }

PrintLine& PrintLine::degree() { return control(superscript_on).text("o").control(superscript_off); }

PrintLine& PrintLine::form_feed() { return control({&form_feed_byte, 1}); }

void Printer::print_line(const PrintLine& line) { send(line.bytes() + "\r\n"); }

}  // namespace zq
