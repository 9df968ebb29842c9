#include "launcher/state_file.h"

#include <unistd.h>

#include <bit>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

#include "launcher/record_fields.h"
#include "platform/files/files.h"
#include "text/cp437.h"

namespace zq {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view header_line = "zephrax-state 1\n";
constexpr std::string_view checksum_name = "checksum ";
// Far above any real run; keeps a foreign file from being read into memory whole.
constexpr std::size_t max_file_size = 1 << 22;
// The highest key that Writer::keys and Reader::keys both let through: 522 in the decimal form of
// the file, so 523 is refused.
constexpr Key max_key = 0x20A;

// --- Value forms -------------------------------------------------------------

void append_hex(std::string& out, uint32_t value, int digits) {
  char text[8];
  for (int at = digits - 1; at >= 0; --at, value >>= 4) text[at] = "0123456789abcdef"[value & 15];
  out.append(text, static_cast<std::size_t>(digits));
}

// Texts are quoted; bytes outside printable ASCII, the quote and the backslash are escaped,
// so any byte survives and no line break or control byte appears in the file.
std::string quote_text(std::string_view text) {
  std::string out = "\"";
  // Read as unsigned, or bytes from 0x80 up could turn negative and append_hex would get a
  // sign-extended value.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      append_hex(out, c, 2);
    }
  }
  return out + '"';
}

// The value of the digit, or -1 for any other character. Capitals are read too, though append_hex
// writes small letters.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Exactly `digits` hex digits.
std::optional<uint32_t> parse_hex(std::string_view s, std::size_t digits) {
  // Callers ask for 8 digits at most, which just fill the 32 bits of the value; the exact length
  // also refuses a number with a digit missing.
  if (s.size() != digits) return std::nullopt;
  uint32_t value = 0;
  for (char c : s) {
    int d = hex_digit(c);
    if (d < 0) return std::nullopt;
    value = value << 4 | static_cast<uint32_t>(d);
  }
  return value;
}

// The inverse of quote_text, and strict: a raw control byte, a raw byte from 0x7F up, a bare quote
// inside or an unknown escape refuses the whole text.
std::optional<std::string> parse_quoted_text(std::string_view s) {
  // A lone quote is both front and back, so the length has to be checked as well.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
  s = s.substr(1, s.size() - 2);
  std::string text;
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c >= 0x7F || c == '"') return std::nullopt;
    if (c != '\\') {
      text += static_cast<char>(c);
    } else if (i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
      text += s[++i];
    } else if (i + 1 < s.size() && s[i + 1] == 'x') {
      // i + 2 is at most the size here, so substr cannot throw. An escape cut short gives fewer
      // than two characters, which parse_hex refuses.
      auto byte = parse_hex(s.substr(i + 2, 2), 2);
      if (!byte) return std::nullopt;
      text += static_cast<char>(*byte);
      // With the loop's own step this passes the four characters of an escape such as \xff.
      i += 3;
    } else {
      return std::nullopt;
    }
  }
  return text;
}

// Floats are stored as the hex of their bit pattern, so every value (NaN payloads, -0) reads back exactly.
std::string float_bits(float value) {
  std::string text;
  append_hex(text, std::bit_cast<uint32_t>(value), 8);
  return text;
}

std::optional<float> parse_float_bits(std::string_view s) {
  auto bits = parse_hex(s, 8);
  if (!bits) return std::nullopt;
  return std::bit_cast<float>(*bits);
}

// The number must fill the whole text and lie within low and high, both included. "12x" stops
// before the end and is refused, and a number too large for Int comes back from from_chars as an
// error, not wrapped.
template <class Int>
std::optional<Int> parse_decimal(std::string_view s, Int low, Int high) {
  Int value{};
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size() || value < low || value > high) return std::nullopt;
  return value;
}

// Gives at least one word, an empty one for an empty text, so a caller may take words[0] unasked.
// Two spaces in a row give an empty word, which the number parsers refuse.
std::vector<std::string_view> split_words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  for (;;) {
    std::size_t space = s.find(' ', start);
    words.push_back(s.substr(start, space - start));
    if (space == std::string_view::npos) return words;
    start = space + 1;
  }
}

// A screen cell as four hex digits: the character, the foreground, and the background
// with the blink bit above it.
void append_cell_code(std::string& out, const Cell& cell) {
  append_hex(
      out, uint32_t{cell.ch} << 8 | uint32_t{cell.foreground} << 4 | cell.background | (cell.blink ? 8u : 0u),
      4);
}

// Undoes append_cell_code: 0xdaff splits into 0xDA, 15, 7 and blink on. Four digits cannot hold a
// value outside these fields, so no range check is needed.
Cell parse_cell_code(uint32_t code) {
  return Cell{static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code >> 4 & 15),
              static_cast<uint8_t>(code & 7), (code & 8) != 0};
}

// --- The run, field by field ---------------------------------------------------

template <class Table>
constexpr std::size_t table_size = std::tuple_size_v<Table>* std::tuple_size_v<typename Table::value_type>;

std::string screen_row_name(int row) { return "screen_row_" + std::to_string(row); }
std::string key_label_name(int n) { return "key_label_" + std::to_string(n); }

// The one list of what a state file holds, in order; the writer and the reader both walk it.
template <class Io, class Run>
void visit_run(Io& io, Run& run) {
  // Run is a const SavedRun under the Writer and a plain one under the Reader, which fills it in
  // place. Adding, renaming or moving a field changes the format: the Reader expects each name in
  // its turn, so files saved before would be refused.
  visit_fields(run.record, io);
  auto& screen = run.console.screen;
  for (int row = 1; row <= screen_rows; ++row) io.cells(screen_row_name(row), screen.cells[row - 1]);
  io.integer("cursor_row", screen.cursor_row, 1, screen_rows);
  // One past the last column: a text that ended at column 80 leaves the cursor there.
  io.integer("cursor_column", screen.cursor_column, 1, screen_columns + 1);
  io.flag("cursor_visible", screen.cursor_visible);
  // The current foreground may go up to 31, whereas Writer::cells refuses a cell above 15.
  io.integer("foreground", screen.foreground, 0, 31);
  io.integer("background", screen.background, 0, 7);
  io.integer("border", screen.border, 0, 15);
  io.flag("key_labels_on", screen.key_labels_on);
  for (int n = 1; n <= key_label_count; ++n) io(key_label_name(n), screen.key_labels[n - 1]);
  io.keys("typed_ahead", run.console.typed_ahead);
  io("program", run.program);
  io.offset("clock_offset_seconds", run.clock_offset_seconds);
  io("run_id", run.run_id);
  io.flag("exercise", run.exercise);
  io.flag("ended", run.ended);
}

// Builds the text in memory, one line for each field, with the overload picked by the type of the
// value. A value that could not be read back throws, so a refused run yields no text at all.
class Writer {
 public:
  void operator()(std::string_view name, const std::string& text) {
    if (screen_length(text) > max_text_field_length)
      refuse(name, "text longer than the longest a field may hold");
    line(name, quote_text(text));
  }
  void operator()(std::string_view name, float value) { line(name, float_bits(value)); }
  void operator()(std::string_view name, int16_t value) { line(name, std::to_string(value)); }
  template <class Table>
  void operator()(std::string_view name, const std::optional<Table>& table) {
    // A missing table is written as a word, so it stays distinct from a table of zeros.
    if (!table) return line(name, "absent");
    std::string values;
    for (const auto& row : *table)
      for (float value : row) values += (values.empty() ? "" : " ") + float_bits(value);
    line(name, values);
  }
  void integer(std::string_view name, int value, int low, int high) {
    if (value < low || value > high) refuse(name, "value out of range");
    line(name, std::to_string(value));
  }
  void flag(std::string_view name, bool value) { line(name, value ? "1" : "0"); }
  void cells(std::string_view name, const std::array<Cell, screen_columns>& row) {
    std::string codes;
    for (const Cell& cell : row) {
      // append_hex would keep only the low four bits: a foreground of 16 would be written as 0 and
      // read back as another colour.
      if (cell.foreground > 15 || cell.background > 7) refuse(name, "cell colour out of range");
      append_cell_code(codes, cell);
    }
    line(name, codes);
  }
  void keys(std::string_view name, const std::deque<Key>& keys) {
    if (keys.size() > static_cast<std::size_t>(keyboard_buffer_size))
      refuse(name, "more keys than the buffer holds");
    // The count goes first, so that lost or added keys show: keys 1 and 13 are written as "2 1
    // 13", and an empty buffer as "0".
    std::string values = std::to_string(keys.size());
    for (Key key : keys) {
      if (key < 0 || key > max_key) refuse(name, "key out of range");
      values += ' ' + std::to_string(key);
    }
    line(name, values);
  }
  void offset(std::string_view name, int64_t value) { line(name, std::to_string(value)); }

  const std::string& text() const { return text_; }

 private:
  void line(std::string_view name, std::string_view value) {
    text_.append(name).append(" ").append(value).append("\n");
  }
  [[noreturn]] static void refuse(std::string_view name, std::string_view reason) {
    throw std::runtime_error("cannot save run: " + std::string(name) + ": " + std::string(reason));
  }

  // Starting with the header puts it under the checksum along with the fields.
  std::string text_{header_line};
};

// Reads the fields in order; the first fault stops it and is kept as the reason.
class Reader {
 public:
  // The lines are views into the text given to decode, which must outlive the Reader.
  explicit Reader(std::vector<std::string_view> lines) : lines_(std::move(lines)) {}

  void operator()(std::string_view name, std::string& text) {
    if (auto value = next(name)) {
      auto parsed = parse_quoted_text(*value);
      if (!parsed) return fail(name, "not a valid text");
      if (screen_length(*parsed) > max_text_field_length) return fail(name, "text too long");
      text = std::move(*parsed);
    }
  }
  void operator()(std::string_view name, float& number) {
    if (auto value = next(name)) {
      auto parsed = parse_float_bits(*value);
      if (!parsed) return fail(name, "not a valid number");
      number = *parsed;
    }
  }
  void operator()(std::string_view name, int16_t& number) {
    if (auto value = next(name)) {
      auto parsed = parse_decimal<int16_t>(*value, INT16_MIN, INT16_MAX);
      if (!parsed) return fail(name, "not a 16-bit integer");
      number = *parsed;
    }
  }
  template <class Table>
  void operator()(std::string_view name, std::optional<Table>& table) {
    auto value = next(name);
    if (!value) return;
    if (*value == "absent") return table.reset();
    auto words = split_words(*value);
    if (words.size() != table_size<Table>) return fail(name, "wrong number of table values");
    // Filled apart and copied at the end, so a bad value halfway leaves the run's own table as it
    // was.
    Table read{};
    auto word = words.begin();
    for (auto& row : read)
      for (float& number : row) {
        // Stepping without an end check is sound because the number of words was compared with the
        // table size above.
        auto parsed = parse_float_bits(*word++);
        if (!parsed) return fail(name, "not a valid table value");
        number = *parsed;
      }
    table = read;
  }
  void integer(std::string_view name, int& number, int low, int high) {
    if (auto value = next(name)) {
      auto parsed = parse_decimal<int>(*value, low, high);
      if (!parsed) return fail(name, "not a number in its range");
      number = *parsed;
    }
  }
  void flag(std::string_view name, bool& on) {
    if (auto value = next(name)) {
      if (*value != "0" && *value != "1") return fail(name, "not 0 or 1");
      on = *value == "1";
    }
  }
  void cells(std::string_view name, std::array<Cell, screen_columns>& row) {
    auto value = next(name);
    if (!value) return;
    // Four digits a cell, so 320 for a row of 80. This check also keeps the substr calls below
    // within the line.
    if (value->size() != 4 * row.size()) return fail(name, "wrong number of cells");
    std::array<Cell, screen_columns> read{};
    for (std::size_t i = 0; i < read.size(); ++i) {
      auto code = parse_hex(value->substr(4 * i, 4), 4);
      if (!code) return fail(name, "not a valid cell");
      read[i] = parse_cell_code(*code);
    }
    row = read;
  }
  void keys(std::string_view name, std::deque<Key>& keys) {
    auto value = next(name);
    if (!value) return;
    auto words = split_words(*value);
    // The first word is the count, so "2 13" fails: it promises two keys and brings one.
    auto count = parse_decimal<int>(words[0], 0, keyboard_buffer_size);
    if (!count || static_cast<std::size_t>(*count) != words.size() - 1)
      return fail(name, "wrong number of keys");
    std::deque<Key> read;
    for (std::size_t i = 1; i < words.size(); ++i) {
      auto key = parse_decimal<Key>(words[i], 0, max_key);
      if (!key) return fail(name, "key out of range");
      read.push_back(*key);
    }
    keys = std::move(read);
  }
  void offset(std::string_view name, int64_t& seconds) {
    if (auto value = next(name)) {
      auto parsed = parse_decimal<int64_t>(*value, INT64_MIN, INT64_MAX);
      if (!parsed) return fail(name, "not a whole number of seconds");
      seconds = *parsed;
    }
  }

  // The reason the lines do not make a run, or nothing when they do.
  std::optional<std::string> finish() {
    if (!fault_ && position_ != lines_.size()) fault_ = "unexpected line " + std::to_string(position_ + 2);
    return fault_;
  }

 private:
  // Hands out the value of the next line if that line bears the expected name. After a fault it
  // returns nothing, so the rest of visit_run passes without effect.
  std::optional<std::string_view> next(std::string_view name) {
    if (fault_) return std::nullopt;
    if (position_ == lines_.size()) {
      fail(name, "missing");
      return std::nullopt;
    }
    std::string_view line = lines_[position_++];
    // The length is compared first, so that line[name.size()] exists. The space after the name
    // keeps key_label_1 from matching key_label_10.
    if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != ' ') {
      fail(name, "expected on line " + std::to_string(position_ + 1));
      return std::nullopt;
    }
    return line.substr(name.size() + 1);
  }
  void fail(std::string_view name, std::string_view reason) {
    if (!fault_) fault_ = "field " + std::string(name) + ": " + std::string(reason);
  }

  std::vector<std::string_view> lines_;
  std::size_t position_ = 0;
  std::optional<std::string> fault_;
};

// FNV-1a, 64 bits: each step is a bijection of the state, so any single changed byte changes the sum.
uint64_t checksum(std::string_view text) {
  uint64_t hash = 0xcbf29ce484222325u;
  // The product wraps modulo 2^64, as the hash intends; the odd factor is what keeps the step
  // reversible.
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3u;
  return hash;
}

// The line break at the very end does not produce an empty last line.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Why the content is no intact state file, or nothing when it is.
std::optional<std::string> seal_fault(std::string_view content) {
  if (!content.starts_with(header_line)) {
    // Content shorter than the header that agrees with it so far, down to an empty file, was cut
    // off rather than foreign. This is asked before the test for another version, which
    // "zephrax-state " would also meet.
    if (header_line.starts_with(content)) return "is truncated";
    if (content.starts_with("zephrax-state ")) return "was written by another version";
    return "is not a saved run";
  }
  if (!content.ends_with('\n')) return "is truncated";
  // The search starts before the final line break and so finds the start of the last line. With
  // the header alone there is no earlier break: npos + 1 wraps to 0, and the header is then
  // refused for not being a checksum line.
  std::size_t last = content.rfind('\n', content.size() - 2) + 1;
  if (!content.substr(last).starts_with(checksum_name)) return "is truncated";
  if (content.substr(last) != state_format::checksum_line(content.substr(0, last)))
    return "is damaged (checksum mismatch)";
  return std::nullopt;
}

}  // namespace

std::string state_format::checksum_line(std::string_view body) {
  uint64_t sum = checksum(body);
  std::string line(checksum_name);
  // append_hex takes 32 bits, so the sum goes out in two halves, the high one first, as 16 digits.
  append_hex(line, static_cast<uint32_t>(sum >> 32), 8);
  append_hex(line, static_cast<uint32_t>(sum), 8);
  return line + "\n";
}

std::string state_format::encode(const SavedRun& run) {
  Writer writer;
  visit_run(writer, run);
  return writer.text() + checksum_line(writer.text());
}

std::variant<SavedRun, std::string> state_format::decode(std::string_view text) {
  using Result = std::variant<SavedRun, std::string>;
  // The seal is checked first: it guarantees the header and the checksum line that are taken off
  // below.
  if (auto fault = seal_fault(text)) return Result(std::in_place_index<1>, *fault);
  auto lines = split_lines(text);
  lines.erase(lines.begin());  // the header
  lines.pop_back();            // the checksum
  Reader reader(std::move(lines));
  SavedRun run;
  // The walk runs to its end even after a fault; a partly filled run is dropped just below.
  visit_run(reader, run);
  if (auto fault = reader.finish()) return Result(std::in_place_index<1>, "is damaged: " + *fault);
  return run;
}

void save_run(const PrivateDirectory& directory, const SavedRun& run) {
  directory.replace_file(state_file_name, state_format::encode(run));
}

void save_run(const fs::path& file, const SavedRun& run) {
  // Encoded before the directory is opened, so a run that is refused leaves the old file
  // untouched.
  const std::string content = state_format::encode(run);
  // A bare file name has an empty parent path and stands for the current directory.
  PrivateDirectory(file.parent_path().empty() ? fs::path(".") : file.parent_path())
      .replace_file(file.filename().string(), content);
}

std::variant<SavedRun, std::string> load_run(const fs::path& file) {
  using Result = std::variant<SavedRun, std::string>;
  // Reasons are worded to follow the path, as in "is truncated", so that the parts join into one
  // sentence.
  auto refuse = [&](std::string_view reason) {
    return Result(std::in_place_index<1>, "saved run " + printable_path(file) + " " + std::string(reason));
  };
  auto content = read_private_file(file, max_file_size);
  if (auto* problem = std::get_if<FileProblem>(&content)) return refuse(problem->reason);
  auto run = state_format::decode(std::get<std::string>(content));
  if (auto* fault = std::get_if<std::string>(&run)) return refuse(*fault);
  return run;
}

}  // namespace zq
