// The zqprint command itself: its outputs, its complaints and their exit statuses, and --follow.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "testing/file_contents.h"
#include "testing/golden_reports.h"
#include "testing/temporary_directory.h"

namespace zq::zqprint {
namespace {

// One finished run: its exit status, or -1 if it did not exit normally, with all it wrote to each
// output.
struct Outcome {
  int status;
  std::string out, err;
};

// Creates the file if need be. The stream is a temporary that closes at the end of the statement,
// so the bytes have reached the file before the next step.
void append(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

class Command : public ::testing::Test {
 protected:
  // Each call overwrites the same printer.prn, so paths returned earlier then lead to the new
  // bytes.
  std::filesystem::path stream(std::string_view bytes) {
    const std::filesystem::path file = directory_ / "printer.prn";
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  Outcome zqprint(const std::string& arguments) {
    const std::string out = (directory_ / "out").string(), err = (directory_ / "err").string();
    const int status =
        std::system((std::string(ZQPRINT_COMMAND) + " " + arguments + " >" + out + " 2>" + err).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::file_contents(out),
            testing::file_contents(err)};
  }

  const testing::TemporaryDirectory temporary_{"zqprint-test"};
  const std::filesystem::path directory_ = temporary_.path();
};

// Golden lines come without line ends; the command ends every line with one, the last included.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST_F(Command, WritesTheTextToStandardOutput) {
  const Outcome run = zqprint(stream(golden::meteorological_report()).string());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, joined(golden::expected_text("meteorological_report")));
  EXPECT_EQ(run.err, "");
}

TEST_F(Command, WritesTextAndPdfFiles) {
  const std::string file = stream(golden::emergency_director_report()).string();
  const std::string text = (directory_ / "report.txt").string(), pdf = (directory_ / "report.pdf").string();
  const Outcome run = zqprint("--text " + text + " --pdf " + pdf + " --a4 " + file);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(testing::file_contents(text), joined(golden::expected_text("emergency_director_report")));
  EXPECT_TRUE(testing::file_contents(pdf).starts_with("%PDF-"));
}

// "-" is standard input, a pipe here: the same pages as from the file, as text and as PDF.
TEST_F(Command, ReadsStandardInputForDash) {
  const std::string file = stream(golden::emergency_director_report()).string();
  const Outcome text = zqprint("- <" + file);
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, joined(golden::expected_text("emergency_director_report")));
  const std::string pdf = (directory_ / "piped.pdf").string();
  const Outcome piped = zqprint("--pdf " + pdf + " - <" + file);
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_TRUE(testing::file_contents(pdf).starts_with("%PDF-"));
  const Outcome empty = zqprint("- </dev/null");
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, "");
}

TEST_F(Command, RefusesAStreamItDoesNotUnderstandNamingTheOffset) {
  // The bad byte is at 2 + 16 + 2 = 20: a line end, the date line and its own line end come before
  // it.
  const std::string file = stream("\r\nDate: 06-15-1994\r\n\x01\x02garbage").string();
  const Outcome run = zqprint(file);
  EXPECT_EQ(run.status, 2);
  // The readable date line is not shown either: a stream that fails gives no partial text.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "zqprint: " + file + ": not a printer stream zqprint understands: byte 0x01 at offset 20\n");
  const std::string pdf = (directory_ / "x.pdf").string();
  EXPECT_EQ(zqprint("--pdf " + pdf + " " + file).status, 2);
  // A refused stream leaves no PDF behind.
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(Command, TellsOfSkippedEscapeSequences) {
  // The first ESC follows the A, hence offset 1. ESC W takes the byte 0x01 as its parameter; read
  // on its own, that byte would stop the reader.
  const std::string file = stream(
                               "A\x1b"
                               "E\r\nB\x1bW\x01\r\n")
                               .string();
  const Outcome run = zqprint(file);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "A\nB\n");
  EXPECT_EQ(run.err, "zqprint: " + file + ": 2 unknown escape sequences skipped, the first at offset 1\n");
}

// Each in one line on standard error.
TEST_F(Command, Complaints) {
  const std::string file = stream("A\r\n").string();
  const std::string try_help = "\nTry 'zqprint --help'.";
  const std::string missing = (directory_ / "missing.prn").string();
  struct Case {
    std::string arguments;
    int status;
    std::string complaint;
  };
  const Case cases[] = {
      {"", 2, "zqprint: which printer stream? (printer.prn, or where ZEPHRAX_PRINTER points)"},
      {file + " " + file, 2, "zqprint: unexpected argument '" + file + "'" + try_help},
      {"--colour " + file, 2, "zqprint: unknown option '--colour'" + try_help},
      {"--pdf", 2, "zqprint: option '--pdf' requires an argument" + try_help},
      {"--a4 " + file, 2, "zqprint: --a4 is the sheet size of --pdf"},
      {"--follow --pdf x.pdf " + file, 2, "zqprint: --follow shows the text on standard output only"},
      {"--follow -", 2, "zqprint: --follow watches a file, not standard input"},
      {missing, 1, "zqprint: cannot read " + missing + ": No such file or directory"},
      {directory_.string(), 1, "zqprint: cannot read " + directory_.string() + ": Is a directory"},
      {"--follow " + directory_.string(), 1,
       "zqprint: cannot read " + directory_.string() + ": Is a directory"},
      {"--pdf " + (directory_ / "x.pdf").string() + " " + stream("\r\n").string(), 1,
       "zqprint: no page has been printed yet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome run = zqprint(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with(c.complaint)) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), std::ranges::count(c.complaint, '\n') + 1)
        << run.err;
  }
}

TEST_F(Command, HelpAndVersion) {
  const Outcome help = zqprint("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: zqprint ")) << help.out;
  EXPECT_NE(help.out.find("lp OUT.pdf"), std::string::npos);
  const Outcome version = zqprint("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("zqprint (ZEPHRAX) " ZEPHRAX_VERSION "\n")) << version.out;
}

// zqprint --follow, started before anything is printed, reading from a pipe.
class Follower {
 public:
  explicit Follower(const std::filesystem::path& file) {
    int fds[2];
    // On failure both members stay -1 and the destructor has nothing to end or close.
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // The child's standard output becomes the pipe. The copy stays open after both original
      // descriptors are closed.
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      execl(ZQPRINT_COMMAND, ZQPRINT_COMMAND, "--follow", file.c_str(), static_cast<char*>(nullptr));
      // Reached only if the command could not be started. _exit leaves at once, without running
      // the test program's exit handlers or flushing its buffers a second time.
      _exit(127);
    }
    // With the parent's write end closed, the child's exit shows as the end of the pipe.
    close(fds[1]);
    out_ = fds[0];
  }
  ~Follower() {
    if (pid_ > 0) {
      // The signal comes before the wait, which would otherwise last as long as the command keeps
      // following.
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }

  // Everything shown, once it has grown to `length` bytes or after 10 seconds.
  std::string shown(std::size_t length) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // `length` counts from the start of the run, not from the last call, since shown_ keeps what
    // earlier calls read.
    while (shown_.size() < length && std::chrono::steady_clock::now() < deadline) {
      pollfd ready{out_, POLLIN, 0};
      // Waits at most 100 ms at a time, so the deadline is noticed even when nothing arrives.
      if (poll(&ready, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(out_, buffer, sizeof buffer);
      if (n <= 0) break;
      shown_.append(buffer, static_cast<std::size_t>(n));
    }
    return shown_;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string shown_;
};

TEST_F(Command, FollowShowsTheLinesAsTheyArePrinted) {
  const std::filesystem::path file = directory_ / "printer.prn";
  // Started while the file does not exist yet; the first append creates it.
  Follower follower(file);
  append(file, "\r\nFIRST\r\nSEC");
  // The empty line and FIRST with their line ends make 7 bytes. SEC has to wait for its line end.
  EXPECT_EQ(follower.shown(7), "\nFIRST\n");
  append(file, "OND\r\n\x1br");  // the colour code is cut off
  // Completes the colour sequence begun by the write before. If its first two bytes had been
  // skipped instead of held back, 0x01 would count as an unknown control byte and THIRD would not
  // appear.
  append(file, "\x01THIRD\r\n");
  // 7 bytes from before, 7 for SECOND and 6 for THIRD make 20.
  EXPECT_EQ(follower.shown(20), "\nFIRST\nSECOND\nTHIRD\n");
}

}  // namespace
}  // namespace zq::zqprint
