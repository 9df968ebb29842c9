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
#include <variant>

#include "platform/settings/settings.h"
#include "text/command_options.h"
#include "text/shown_safely.h"
#include "zqboard/board.h"
#include "zqboard/board_config.h"
#include "zqboard/server.h"

namespace zq::zqboard {

namespace {

constexpr int refused = 2;  // a wrong command line or setting, an address in use

constexpr std::string_view usage_line =
    "Usage: zqboard [--log FILE] [--listen ADDRESS:PORT] | --help | --version";

constexpr std::string_view description =
    "Serves the situation board: a web page of the last run of the assessment log\n"
    "(assessments.jsonl in the state directory), its latest assessment, map, plot,\n"
    "timeline, printed reports and CAP alert, kept live as the log grows, until\n"
    "SIGINT or SIGTERM. The first line of standard output is the address it serves.\n";

constexpr CommandOption command_options[] = {
    {.name = "log", .value = "FILE", .help = "another assessment log"},
    {.name = "listen",
     .value = "ADDRESS:PORT",
     .help = "where to serve (port 0: a free one), as board.listen;\n"
             "any address but loopback needs TLS and the token"},
};

constexpr std::string_view exit_statuses =
    "Exit status:\n"
    "  0  stopped by SIGINT or SIGTERM\n"
    "  1  the address could not be written out\n"
    "  2  a wrong command line or setting, an address in use, the page not\n"
    "     installed, or a log that is there but cannot be read\n";

void complain(std::string_view message) {
  std::cerr << "zqboard: " << shown_safely(message, path_characters) << '\n';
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
  const std::variant<CommandArguments, int> read =
      command_arguments("zqboard", argc, argv, command_options, [] {
        return std::string(usage_line) + "\n\n" + std::string(description) + "\n" +
               options_help(command_options, 24) + "\n" +
               settings_help({"board.listen", "board.certificate", "board.key", "board.token", "board.tiles",
                              "board.sender", "site.latitude", "site.longitude", "site.name", "printer",
                              "state_directory"}) +
               "\n" + std::string(exit_statuses);
      });
  if (const int* status = std::get_if<int>(&read)) return *status;
  const CommandArguments& given = *std::get_if<CommandArguments>(&read);
  if (!given.operands.empty())
    return refuse_command_line("zqboard", "unexpected argument '" + shown_safely(given.operands[0]) + "'");
  BoardConfig config;
  PageFiles files;
  try {
    const Settings settings = read_settings(settings_files());
    config = board_config({given.value_of("log"), given.value_of("listen")}, settings);
    files = installed_page_files();
  } catch (const std::runtime_error& e) {  // a bad setting or command line, the page not installed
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
