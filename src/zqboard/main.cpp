// zqboard: the situation board, a read-only web page of the assessment log's last run (its
// latest assessment, map, plot, timeline and paper), live, for the Emergency Director's room.
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings/settings.h"
#include "text/help_and_version.h"
#include "text/shown_safely.h"
#include "zqboard/board.h"
#include "zqboard/board_config.h"
#include "zqboard/server.h"

namespace zq::zqboard {

namespace {

constexpr int refused = 2;  // a wrong command line or setting, an address in use

constexpr std::string_view usage_line =
    "Usage: zqboard [--log FILE] [--listen ADDRESS:PORT] | --help | --version";

constexpr std::string_view help =
    "\n"
    "Serves the situation board: a web page of the last run of the assessment log\n"
    "(assessments.jsonl in the state directory), its latest assessment, map, plot,\n"
    "timeline and printed reports, kept live as the log grows, until SIGINT or SIGTERM.\n"
    "The first line of standard output is the address it serves.\n"
    "\n"
    "Options:\n"
    "  --log FILE              another assessment log\n"
    "  --listen ADDRESS:PORT   where to serve (port 0: a free one); default 127.0.0.1:8470\n"
    "  --help                  show this help and exit\n"
    "  --version               show the version and exit\n"
    "\n"
    "Settings:\n"
    "  ZEPHRAX_BOARD_LISTEN       the address to serve, as --listen\n"
    "  ZEPHRAX_BOARD_CERTIFICATE  the TLS certificate (PEM); any address but loopback needs it\n"
    "  ZEPHRAX_BOARD_KEY          its private key (PEM)\n"
    "  ZEPHRAX_BOARD_TOKEN        the token every viewer must give (needed off loopback)\n"
    "  ZEPHRAX_BOARD_TILES        the plant's own map tiles, a URL with {z}, {x} and {y}\n"
    "  ZEPHRAX_BOARD_SENDER       the sender of the CAP alerts (none without it)\n"
    "  ZEPHRAX_SITE_LATITUDE      the plant's latitude, for the map, the plot and the alerts\n"
    "  ZEPHRAX_SITE_LONGITUDE     the plant's longitude\n"
    "  ZEPHRAX_SITE_NAME          the plant's name\n"
    "  ZEPHRAX_PRINTER            a directory of a stream file per run: the reports shown\n"
    "  ZEPHRAX_STATE_DIR          the directory of assessments.jsonl\n"
    "\n"
    "Exit status:\n"
    "  0  stopped by SIGINT or SIGTERM\n"
    "  1  the address could not be written out\n"
    "  2  a wrong command line or setting, an address in use, or the page not installed\n";

void complain(std::string_view message) { std::cerr << "zqboard: " << message << '\n'; }

std::optional<CommandLine> parse_options(int argc, char** argv) {
  CommandLine command_line;
  for (int n = 1; n < argc; ++n) {
    const std::string_view arg = argv[n];
    if (arg != "--log" && arg != "--listen") {
      complain("unknown option '" + shown_safely(arg) + "' (try 'zqboard --help')");
      return std::nullopt;
    }
    if (n + 1 >= argc || std::string_view(argv[n + 1]).empty()) {
      complain(std::string(arg) + " needs a value");
      return std::nullopt;
    }
    if (arg == "--log")
      command_line.log = argv[++n];
    else
      command_line.listen = argv[++n];
  }
  return command_line;
}

// The board's own directory for the pictures it draws, removed at the end.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zqboard-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

int serve(const BoardConfig& config, PageFiles files, const sigset_t& stops) {
  const ScratchDirectory scratch;
  Board board(config.log, config.printer_directory);
  try {
    const BoardServer server(config, board, std::move(files), scratch.path());
    std::cout << server.url() << std::endl;
    if (!std::cout) {
      complain("cannot write the address to standard output");
      board.stop();
      return 1;
    }
    int signal = 0;
    while (::sigwait(&stops, &signal) != 0) {
    }
    board.stop();  // the event streams end, so that the server's threads can
  } catch (const ConfigError& e) {
    complain(e.what());
    return refused;
  }
  return 0;
}

}  // namespace

int run(int argc, char** argv) {
  const std::string help_text = std::string(usage_line) + '\n' + std::string(help);
  for (int n = 1; n < argc; ++n)
    if (const std::optional<int> answered = answer_help_or_version("zqboard", argv[n], help_text))
      return *answered;
  const std::optional<CommandLine> command_line = parse_options(argc, argv);
  if (!command_line) return refused;
  if (std::optional<std::string> problem = apply_settings_files(settings_files())) {
    complain(*problem);
    return refused;
  }
  BoardConfig config;
  PageFiles files;
  try {
    config = board_config(*command_line);
    files = installed_page_files();
  } catch (const ConfigError& e) {
    complain(e.what());
    return refused;
  }
  // SIGINT and SIGTERM are waited for, by the main thread only: every thread started later keeps
  // them blocked. A viewer gone while it is written to is no signal either.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  return serve(config, std::move(files), stops);
}

}  // namespace zq::zqboard

int main(int argc, char** argv) { return zq::zqboard::run(argc, argv); }
