#include "text/command_output.h"

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace zq {
namespace {

// A pipe read slowly while a timer's signal keeps interrupting the writer: its writes come back
// short or with EINTR, and every byte must still arrive, in order.
TEST(CommandOutput, AllTheBytesArriveThroughShortAndInterruptedWrites) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  struct sigaction tick = {}, before = {};
  tick.sa_handler = [](int) {};  // no SA_RESTART: a blocked write returns early
  ASSERT_EQ(::sigaction(SIGALRM, &tick, &before), 0);
  const itimerval every_millisecond{{0, 1000}, {0, 1000}};
  ASSERT_EQ(::setitimer(ITIMER_REAL, &every_millisecond, nullptr), 0);

  std::string text(1 << 20, '\0');
  for (std::size_t n = 0; n < text.size(); ++n) text[n] = static_cast<char>('a' + n % 26);
  std::string received;
  std::thread reader([&] {
    char chunk[8192];
    for (;;) {
      const ssize_t got = ::read(ends[0], chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return;
      received.append(chunk, static_cast<std::size_t>(got));
      if (received.size() % (1 << 16) < sizeof chunk)
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  });
  const bool written = write_all(ends[1], text);
  ::close(ends[1]);
  reader.join();
  const itimerval stopped{};
  ::setitimer(ITIMER_REAL, &stopped, nullptr);
  ::sigaction(SIGALRM, &before, nullptr);
  ::close(ends[0]);
  EXPECT_TRUE(written);
  EXPECT_EQ(received, text);
}

TEST(CommandOutput, ADescriptorThatTakesNoMoreIsAnError) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  struct sigaction ignore = {}, before = {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &before);
  EXPECT_FALSE(write_all(ends[1], "lost"));
  EXPECT_EQ(errno, EPIPE);
  EXPECT_TRUE(write_all(ends[1], ""));  // nothing to write is no error
  ::sigaction(SIGPIPE, &before, nullptr);
  ::close(ends[1]);
}

}  // namespace
}  // namespace zq
