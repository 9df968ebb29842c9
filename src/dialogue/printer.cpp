#include "dialogue/printer.h"

#include "text/cp437.h"
#include "text/text.h"

namespace zq {

namespace {

constexpr char escape = 27;
constexpr char shift_out = 14;
constexpr char form_feed_byte = 12;
const std::string superscript_on = {escape, 'S', '0'};
const std::string superscript_off = {escape, 'T'};

constexpr int page_lines = 66;
constexpr std::string_view line_end = "\r\n";
// The exercise mark, centred on the 80 columns.
void append_exercise_mark(std::string& out) { out.append(27, ' ').append(exercise_mark); }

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

void Printer::print_line(const PrintLine& line) {
  if (!exercise_) return send(line.bytes() + std::string(line_end));
  int lines = lines_on_page_;
  const std::string bytes = marked(line.bytes(), lines);
  send(bytes);
  lines_on_page_ = lines;  // only once the printer has taken the line: a retry sends the same
}

// The first line of a page is the mark; the last line of a page (the 66th, where the lines fill
// it or a form feed ends it) is the mark again.
std::string Printer::marked(std::string_view bytes, int& lines) const {
  std::string out;
  auto begin_line = [&] {
    if (lines == page_lines - 1) {  // the page is full but for its last line
      append_exercise_mark(out);
      out.append(line_end);
      lines = 0;
    }
    if (lines == 0) {
      append_exercise_mark(out);
      out.append(line_end);
      lines = 1;
    }
  };
  for (;;) {
    const std::size_t feed = bytes.find(form_feed_byte);
    const std::string_view part = bytes.substr(0, feed);
    if (feed == std::string_view::npos) {
      begin_line();
      out.append(part).append(line_end);
      ++lines;
      return out;
    }
    if (!part.empty()) {
      begin_line();
      out.append(part).append(line_end);
      ++lines;
    }
    if (lines > 0) {
      while (lines < page_lines - 1) {
        out.append(line_end);
        ++lines;
      }
      append_exercise_mark(out);
    }
    out += form_feed_byte;
    lines = 0;
    bytes.remove_prefix(feed + 1);
    // The line end after a form feed would only push the next page's mark off its first line.
    if (bytes.empty()) return out;
  }
}

void Printer::finish_page() {
  if (!exercise_ || lines_on_page_ == 0) return;
  int lines = lines_on_page_;
  send(marked(std::string_view(&form_feed_byte, 1), lines));
  lines_on_page_ = 0;
}

}  // namespace zq
