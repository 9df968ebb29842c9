#include "platform/terminal/terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace zq {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// What the backend did wrong, as the child's exit status.
enum Finding {
  as_expected = 0,
  no_terminal = 10,
  key_before_typing,
  key_not_seen,
  key_wrong,
  signal_not_seen
};

// In the child, on the pseudo-terminal: a pause passes with nothing typed, then a key is typed while
// the program does something else, then the program polls. Later a signal comes while it does
// something else, and it polls again.
[[noreturn]] void poll_after_work(int ready, int go) {
  setenv("TERM", "xterm", 1);
  int status = as_expected;
  try {
    TerminalBackend terminal;
    status = [&] {
      if (terminal.wait_key(steady_clock::now() + milliseconds(30))) return key_before_typing;
      char byte = 'r';
      if (write(ready, &byte, 1) != 1 || read(go, &byte, 1) != 1) return no_terminal;
      pollfd input{STDIN_FILENO, POLLIN, 0};
      poll(&input, 1, 5000);  // the key has reached the terminal
      const std::optional<Key> key = terminal.wait_key(steady_clock::now());
      if (!key) return key_not_seen;
      if (*key != 'x') return key_wrong;
      if (terminal.wait_key(steady_clock::now())) return key_wrong;
      kill(getpid(), SIGTERM);
      try {
        terminal.wait_key(steady_clock::now());
      } catch (const RunInterrupted& interrupted) {
        return interrupted.exit_status == 128 + SIGTERM ? as_expected : signal_not_seen;
      }
      return signal_not_seen;
    }();
  } catch (const std::exception&) {
    status = no_terminal;
  }
  _exit(status);
}

TEST(TerminalBackend, APollSeesWhatCameSinceTheLastLook) {
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(child, 0);
  if (child == 0) poll_after_work(ready[1], go[0]);
  close(ready[1]);
  close(go[0]);
  // The child's drawing is read as it comes, so that its writes never wait for room.
  std::thread reader([master] {
    char buffer[4096];
    while (read(master, buffer, sizeof buffer) > 0) {
    }
  });
  char byte = 0;
  if (read(ready[0], &byte, 1) == 1) {
    EXPECT_EQ(write(master, "x", 1), 1);
    EXPECT_EQ(write(go[1], &byte, 1), 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  reader.join();
  close(ready[0]);
  close(go[1]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), as_expected)
      << "10: no terminal, 11: a key before typing, 12: the key not seen, 13: another key, 14: the signal "
         "not seen";
}

}  // namespace
}  // namespace zq
