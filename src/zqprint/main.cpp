// zqprint: shows what the programs sent to the printer (the stream that
// ZEPHRAX_PRINTER collects) as a PDF document or as text.
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include "text/command_options.h"
#include "text/shown_safely.h"
#include "zqprint/pdf_writer.h"
#include "zqprint/stream_reader.h"
#include "zqprint/text_writer.h"

namespace zq::zqprint {

namespace {

constexpr int succeeded = 0;
constexpr int failed = 1;   // a file that cannot be read or written
constexpr int refused = 2;  // a wrong command line, or a stream that is not a printer stream

constexpr std::string_view usage_line =
    "Usage: zqprint [--text OUT.txt] [--pdf OUT.pdf [--a4]] [--follow] FILE|-\n"
    "       zqprint --help | --version";

constexpr std::string_view description =
    "Shows a printer stream of ZEPHRAX (what the programs append to the printer\n"
    "setting's file, printer.prn by default) as the pages the printer would print;\n"
    "FILE - is standard input. With no option the text goes to standard output.\n";

constexpr CommandOption options[] = {
    {.name = "text",
     .value = "OUT.txt",
     .help = "the pages as UTF-8 text into OUT.txt (- for standard output)"},
    {.name = "pdf",
     .value = "OUT.pdf",
     .help = "the pages as a PDF document, Letter size; print it with\nlp OUT.pdf"},
    {.name = "a4", .value = "", .help = "the PDF on A4 sheets"},
    {.name = "follow", .value = "", .help = "keep showing the text on standard output as the file grows"},
};

constexpr std::string_view exit_statuses =
    "Exit status:\n"
    "  0  the pages were written (escape sequences skipped are told on standard\n"
    "     error)\n"
    "  1  a file could not be read or written, or nothing has been printed for a PDF\n"
    "  2  a wrong command line, or a file that is not a printer stream\n";

// Pause between two looks at a followed file, so new lines show up about a quarter of a second
// late at worst, plus reading time.
constexpr auto follow_interval = std::chrono::milliseconds(250);

// What parse_options hands on keeps these rules: input is not empty, a4 comes only with a pdf, and
// follow comes with neither a pdf nor a text named by the user.
struct Options {
  std::string input;
  std::optional<std::string> pdf;
  std::optional<std::string> text;  // "-": standard output
  SheetSize sheet = SheetSize::letter;
  bool follow = false;
};

// Every message goes out here, shown safely: it may quote a file's name.
void complain(std::string_view message) {
  std::cerr << "zqprint: " << shown_safely(message, path_characters) << '\n';
}

// The options, or nothing after one line on standard error.
std::optional<Options> parse_options(const CommandArguments& given) {
  Options options;
  options.pdf = given.value_of("pdf");
  options.text = given.value_of("text");
  options.follow = given.has("follow");
  const bool a4 = given.has("a4");
  if (given.operands.size() > 1) {
    refuse_command_line("zqprint", "unexpected argument '" + shown_safely(given.operands[1]) + "'");
    return std::nullopt;
  }
  if (!given.operands.empty()) options.input = given.operands[0];
  if (options.input.empty()) {
    complain("which printer stream? (printer.prn, or where ZEPHRAX_PRINTER points)");
    return std::nullopt;
  }
  if (a4 && !options.pdf) {
    complain("--a4 is the sheet size of --pdf");
    return std::nullopt;
  }
  if (options.follow && options.input == "-") {
    complain("--follow watches a file, not standard input");
    return std::nullopt;
  }
  if (options.follow && (options.pdf || options.text)) {
    complain("--follow shows the text on standard output only");
    return std::nullopt;
  }
  if (a4) options.sheet = SheetSize::a4;
  if (!options.pdf && !options.text) options.text = "-";
  return options;
}

void complain_unreadable(const std::string& name, int error) {
  complain("cannot read " + name + ": " + std::strerror(error));
}

// The longest stream read, some four thousand runs' paper: a device such as /dev/zero, or a file
// that has taken years of runs, would otherwise hold all memory (a directory in ZEPHRAX_PRINTER
// gives each run a file of its own).
constexpr std::size_t largest_stream = 32 << 20;

void complain_too_long(const std::string& name) {
  complain(name + " is longer than 32 MiB, more than a printer stream zqprint reads");
}

std::optional<std::string> read_file(const std::string& name) {
  const bool standard_input = name == "-";
  if (std::error_code ignored; !standard_input && std::filesystem::is_directory(name, ignored)) {
    complain_unreadable(name, EISDIR);
    return std::nullopt;
  }
  std::ifstream file;
  if (!standard_input) file.open(name, std::ios::binary);
  std::istream& in = standard_input ? std::cin : file;
  const std::string shown = standard_input ? "standard input" : name;
  if (!in) {
    complain_unreadable(shown, errno);
    return std::nullopt;
  }
  std::string bytes;
  std::array<char, 64 * 1024> chunk{};
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > largest_stream) {
      complain_too_long(shown);
      return std::nullopt;
    }
  }
  if (in.bad()) {
    complain_unreadable(shown, errno);
    return std::nullopt;
  }
  return bytes;
}

void report_stream_error(const std::string& name, const StreamError& error) {
  // Room for "0x", two hex digits and the terminating null, as in "0x9B".
  char byte[8];
  std::snprintf(byte, sizeof byte, "0x%02X", error.byte);
  complain(name + ": not a printer stream zqprint understands: byte " + byte + " at offset " +
           std::to_string(error.offset));
}

// Says nothing when nothing was skipped. With 3 skipped, the first at 120, it reads "3 unknown
// escape sequences skipped, the first at offset 120".
void report_skipped(const std::string& name, const Paper& paper) {
  if (paper.skipped_escapes == 0) return;
  const bool one = paper.skipped_escapes == 1;
  complain(name + ": " + std::to_string(paper.skipped_escapes) + " unknown escape sequence" +
           (one ? "" : "s") + " skipped, " + (one ? "at" : "the first at") + " offset " +
           std::to_string(paper.first_skipped_offset));
}

// Writes the lines from index `from` on, and none when `from` is at or past the end. The flush
// makes followed lines appear at once and brings a write error into the stream's state before
// callers test it.
void write_lines(std::ostream& out, const std::vector<std::string>& lines, std::size_t from = 0) {
  for (std::size_t n = from; n < lines.size(); ++n) out << lines[n] << '\n';
  out.flush();
}

bool write_text(const std::string& target, const Paper& paper) {
  const std::vector<std::string> lines = text_lines(paper);
  if (target == "-") {
    write_lines(std::cout, lines);
    return bool(std::cout);
  }
  std::ofstream file(target, std::ios::binary | std::ios::trunc);
  write_lines(file, lines);
  if (!file) complain("cannot write " + target + ": " + std::strerror(errno));
  return bool(file);
}

// The stream is judged before any output is opened, so a refused one leaves existing output files
// as they were. Text comes before the PDF: when the PDF fails, the text has already been written.
int convert(const Options& options) {
  const std::optional<std::string> bytes = read_file(options.input);
  if (!bytes) return failed;
  const Paper paper = read_stream(*bytes);
  if (paper.error) {
    report_stream_error(options.input, *paper.error);
    return refused;
  }
  report_skipped(options.input, paper);
  if (options.text && !write_text(*options.text, paper)) return failed;
  if (options.pdf) {
    // Paper without a printed page ends here as well, since write_pdf throws for an empty list.
    try {
      write_pdf(paper.printed_pages(), options.sheet, *options.pdf);
    } catch (const PdfError& error) {
      complain(error.what());
      return failed;
    }
  }
  return succeeded;
}

// Shows the lines as the print head leaves them, reading whatever is added to
// the file; a file that is cut back or replaced is new paper, shown from its
// start. A file that does not exist yet is waited for.
int follow(const Options& options) {
  std::string bytes;
  std::size_t shown = 0;
  int skipped_shown = 0;
  ino_t file_id = 0;
  for (;;) {
    struct stat info;
    if (::stat(options.input.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) {
        complain_unreadable(options.input, EISDIR);
        return failed;
      }
      if (info.st_ino != file_id || static_cast<std::size_t>(info.st_size) < bytes.size()) {
        file_id = info.st_ino;
        bytes.clear();
        shown = 0;
        skipped_shown = 0;
      }
      if (static_cast<std::size_t>(info.st_size) > largest_stream) {
        complain_too_long(options.input);
        return failed;
      }
      if (static_cast<std::size_t>(info.st_size) > bytes.size()) {
        std::ifstream file(options.input, std::ios::binary);
        file.seekg(static_cast<std::streamoff>(bytes.size()));
        std::ostringstream added;
        added << file.rdbuf();
        bytes += added.str();
        const Paper paper = read_stream(bytes, StreamEnd::may_grow);
        if (paper.error) {
          report_stream_error(options.input, *paper.error);
          return refused;
        }
        const std::vector<std::string> lines = text_lines(paper, TextExtent::finished_lines);
        write_lines(std::cout, lines, shown);
        shown = std::max(shown, lines.size());
        if (paper.skipped_escapes > skipped_shown) report_skipped(options.input, paper);
        skipped_shown = paper.skipped_escapes;
        if (!std::cout) return failed;
      }
    }
    std::this_thread::sleep_for(follow_interval);
  }
}

}  // namespace

int run(int argc, char** argv) {
  const std::variant<CommandArguments, int> read = command_arguments("zqprint", argc, argv, options, [] {
    return std::string(usage_line) + "\n\n" + std::string(description) + "\n" + options_help(options, 17) +
           "\n" + std::string(exit_statuses);
  });
  if (const int* status = std::get_if<int>(&read)) return *status;
  const std::optional<Options> chosen = parse_options(*std::get_if<CommandArguments>(&read));
  if (!chosen) return refused;
  return chosen->follow ? follow(*chosen) : convert(*chosen);
}

}  // namespace zq::zqprint

int main(int argc, char** argv) { return zq::zqprint::run(argc, argv); }
