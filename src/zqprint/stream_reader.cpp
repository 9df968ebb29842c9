#include "zqprint/stream_reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace zq::zqprint {

namespace {

constexpr uint8_t horizontal_tab = 9;
constexpr uint8_t line_feed = 10;
constexpr uint8_t form_feed = 12;
constexpr uint8_t carriage_return = 13;
constexpr uint8_t shift_out = 14;
constexpr uint8_t device_control_4 = 20;
constexpr uint8_t escape = 27;
constexpr uint8_t del = 127;
constexpr int tab_stop = 8;

// Escape sequences of the printer's code set that carry parameter bytes, so that skipping one
// does not print its parameters. Sequences of a variable length (bit images, tab lists) are not
// told apart: their data reads as text or stops the reader.
constexpr std::string_view one_parameter = "!%+-/3ACIJNQRSUWajiklpqrstwx";
constexpr std::string_view two_parameters = "$\\?ef";

int parameter_count(uint8_t command) {
  if (one_parameter.find(static_cast<char>(command)) != std::string_view::npos) return 1;
  if (two_parameters.find(static_cast<char>(command)) != std::string_view::npos) return 2;
  return 0;
}

// ESC r n takes the colour as a byte or as its digit.
std::optional<uint8_t> ribbon_colour(uint8_t n) {
  if (n >= '0') n -= '0';
  if (n == 0 || n == 1 || n == 2 || n == 5) return n;
  return std::nullopt;
}

class Reader {
 public:
  Reader(std::string_view bytes, StreamEnd end) : bytes_(bytes), end_(end) { paper_.pages.emplace_back(); }

  Paper read() {
    std::size_t at = 0;
    while (at < bytes_.size()) {
      const auto byte = static_cast<uint8_t>(bytes_[at]);
      if (byte == escape) {
        const std::size_t length = escape_sequence(at);
        if (length == 0) break;
        at += length;
        continue;
      }
      if (!act_on(byte)) {
        paper_.error = StreamError{at, byte};
        break;
      }
      ++at;
    }
    return std::move(paper_);
  }

 private:
  Page& page() { return paper_.pages.back(); }
  int width() const { return wide_ ? 2 : 1; }

  // A printable character or one of the understood control bytes; false for any other byte.
  bool act_on(uint8_t byte) {
    if (byte >= 32 && byte != del) {
      print(byte);
      return true;
    }
    switch (byte) {
      case carriage_return:
        column_ = 0;
        return true;
      case line_feed:
        next_line();
        wide_ = false;
        return true;
      case form_feed:
        eject();
        return true;
      case horizontal_tab:
        column_ = std::min((column_ / tab_stop + 1) * tab_stop, page_columns);
        return true;
      case shift_out:
        wide_ = true;
        return true;
      case device_control_4:
        wide_ = false;
        return true;
      default:
        return false;
    }
  }

  // The length of the escape sequence at `at`, or 0 when the bytes end inside it.
  std::size_t escape_sequence(std::size_t at) {
    const std::size_t left = bytes_.size() - at;
    const std::size_t length = left < 2 ? 2 : 2 + parameter_count(static_cast<uint8_t>(bytes_[at + 1]));
    if (left < length) {
      if (end_ == StreamEnd::may_grow) {
        paper_.held_back = left;
      } else {
        skip(at);
      }
      return 0;
    }
    const auto command = static_cast<uint8_t>(bytes_[at + 1]);
    const auto parameter = length > 2 ? static_cast<uint8_t>(bytes_[at + 2]) : uint8_t{0};
    if (!act_on_escape(command, parameter)) skip(at);
    return length;
  }

  // False for a sequence the reader does not act on.
  bool act_on_escape(uint8_t command, uint8_t parameter) {
    switch (command) {
      case 'r': {
        const std::optional<uint8_t> colour = ribbon_colour(parameter);
        if (colour) ribbon_ = *colour;
        return colour.has_value();
      }
      case 'S': {
        const bool superscript = parameter == 0 || parameter == '0';  // 1 would be subscript
        if (superscript) superscript_ = true;
        return superscript;
      }
      case 'T':
        superscript_ = false;
        return true;
      case '@':
        ribbon_ = 0;
        superscript_ = false;
        wide_ = false;
        return true;
      default:
        return false;
    }
  }

  void skip(std::size_t at) {
    if (paper_.skipped_escapes++ == 0) paper_.first_skipped_offset = at;
  }

  // Past the last line the page is ejected and the next one begins, once something goes on it.
  void start_page_when_past_end() {
    if (paper_.head_line < page_lines) return;
    page().ended = true;
    paper_.pages.emplace_back();
    paper_.head_line = 0;
  }

  void next_line() {
    start_page_when_past_end();
    ++paper_.head_line;
    column_ = 0;
  }

  void eject() {
    page().ended = true;
    paper_.pages.emplace_back();
    paper_.head_line = 0;
    column_ = 0;
    wide_ = false;
  }

  // A character that does not fit on the line goes on at the start of the next one. A space
  // leaves what is already printed under it; on blank paper a double-width one is kept, as one
  // character like the others of its line.
  void print(uint8_t code) {
    if (column_ + width() > page_columns) next_line();
    start_page_when_past_end();
    if (code != ' ' || (wide_ && is_blank(line()[column_]) && is_blank(line()[column_ + 1]))) put(code);
    column_ += width();
  }

  Line& line() {
    std::vector<Line>& lines = page().lines;
    if (static_cast<int>(lines.size()) <= paper_.head_line) lines.resize(paper_.head_line + 1);
    return lines[paper_.head_line];
  }

  static bool is_blank(const Cell& cell) { return cell == Cell{}; }

  void put(uint8_t code) {
    Line& line = this->line();
    for (int c = column_; c < column_ + width(); ++c) remove_character_at(line, c);
    line[column_] = Cell{code, ribbon_, wide_, false, superscript_};
    if (wide_) line[column_ + 1] = Cell{' ', ribbon_, false, true, superscript_};
  }

  // A character printed over one cell of another, double-width one takes the other's place.
  static void remove_character_at(Line& line, int c) {
    if (line[c].wide) line[c + 1] = Cell{};
    if (line[c].covered) line[c - 1] = Cell{};
    line[c] = Cell{};
  }

  std::string_view bytes_;
  StreamEnd end_;
  Paper paper_;
  int column_ = 0;
  uint8_t ribbon_ = 0;
  bool wide_ = false;
  bool superscript_ = false;
};

}  // namespace

Paper read_stream(std::string_view bytes, StreamEnd end) { return Reader(bytes, end).read(); }

}  // namespace zq::zqprint
