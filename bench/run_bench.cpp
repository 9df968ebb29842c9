// Benchmarks of the real program in a pseudo-terminal, each a ratio against its
// comparison taken in the same run (the median of alternating runs):
//   1  start-up to the first complete screen, against dialog --msgbox of the same size;
//   2  a hand-over, from the key that ends ZQSTART to ZQMETEO's first screen, against a
//      bare atomic write with the same two fsyncs of a file the size of the saved run;
//   4  processor time per second during an animation at time scale 1 and while waiting
//      for a key, against dialog --pause;
//   5  the whole scripted run at time scale 0: processor time, terminal bytes (against
//      the least over all its screens) and peak memory (against one dialog process
//      showing as many screens).
//
//   bench_run            every figure, one line each
//   bench_run --check    benchmark 5 only; fails (exit 1) when a budget is missed by half again

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/scripted_run.h"
#include "bench/scripted_screens.h"
#include "platform/files/files.h"
#include "pty_session.h"

namespace zq::bench {
namespace {

using Clock = std::chrono::steady_clock;
using e2e::PtySession;
using std::chrono::milliseconds;

const std::string zqstart = ZQ_BIN_DIR "/zqstart";
const std::string dialog = "/usr/bin/dialog";
constexpr int rounds = 7;
constexpr milliseconds long_wait{20000};

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Seconds from `start` until the text is on the screen.
double time_until_text(PtySession& session, Clock::time_point start, std::string_view text) {
  double seen = -1;
  session.wait_until(
      [&] {
        if (seen < 0 && session.screen_contains(text)) seen = seconds_since(start);
        return seen >= 0;
      },
      long_wait);
  return seen;
}

// The process's peak resident memory in KiB (its own, not what it shared with its parent before exec).
long peak_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  return 0;
}

// Processor time the process has used so far, in seconds (the scheduler's own count).
double cpu_seconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
  double nanoseconds = 0;
  stat >> nanoseconds;
  return nanoseconds / 1e9;
}

double cpu_of(const rusage& used) {
  return static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
         static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
}

void answer(PtySession& session, const Step& step) {
  if (!session.wait_for_text(step.prompt, long_wait))
    throw std::runtime_error("no \"" + std::string(step.prompt) + "\" on the screen:\n" +
                             session.screen_dump());
  session.send(step.keys);
}

constexpr double no_budget = -1;

void report(const char* figure, double ratio, double budget, const char* detail) {
  if (budget == no_budget)
    std::printf("%-62s %7.3f  (reported)  %s\n", figure, ratio, detail);
  else
    std::printf("%-62s %7.3f  (budget %g)  %s\n", figure, ratio, budget, detail);
}

// ---- 1 -------------------------------------------------------------------------

void start_up() {
  std::vector<double> ours, theirs;
  for (int round = 0; round < rounds; ++round) {
    {
      auto start = Clock::now();
      PtySession session(zqstart, {}, {}, {}, 1.0);
      ours.push_back(time_until_text(session, start, "***  PRESS SPACE BAR TO CONTINUE  ***"));
    }
    {
      auto start = Clock::now();
      PtySession session(dialog, {"--msgbox", "W E L C O M E", "25", "80"}, {}, {}, 1.0);
      theirs.push_back(time_until_text(session, start, "W E L C O M E"));  // its last text
    }
  }
  char detail[96];
  std::snprintf(detail, sizeof detail, "zqstart %.1f ms, dialog %.1f ms", median(ours) * 1e3,
                median(theirs) * 1e3);
  report("1 start-up to the first complete screen / dialog", median(ours) / median(theirs), 1.0, detail);
}

// ---- 2 -------------------------------------------------------------------------

void hand_over() {
  std::vector<double> ours, theirs;
  for (int round = 0; round < 3 * rounds; ++round) {  // the disk's own times vary most
    PtySession session(zqstart);
    for (int i = 0; i < 6; ++i) answer(session, scripted_run[i]);
    // The title's prompt has stopped blinking: the key ends the program at once.
    if (!session.wait_for_text(scripted_run[6].prompt, long_wait))
      throw std::runtime_error("no title screen");
    // The comparison is written just before and just after, so that neither has the disk to itself.
    const PrivateDirectory directory(session.state_directory());
    const std::string content(std::filesystem::file_size(session.state_directory() / "run.state"), 'x');
    auto start = Clock::now();
    directory.replace_file("bare.state", content);
    double bare_seconds = seconds_since(start);
    start = Clock::now();
    session.send(scripted_run[6].keys);
    double written = -1;
    session.wait_until(
        [&] {
          if (written < 0 && !session.screen_contains(scripted_run[6].prompt)) written = seconds_since(start);
          return written >= 0;
        },
        long_wait);
    ours.push_back(written);
    start = Clock::now();
    directory.replace_file("bare.state", content);
    theirs.push_back((bare_seconds + seconds_since(start)) / 2);
  }
  // What the measuring itself takes: a key to a program that only echoes it, and back.
  std::vector<double> round_trips;
  PtySession echo("/bin/cat");
  for (int round = 0; round < 3 * rounds; ++round) {
    const std::string key(1, static_cast<char>('a' + round));
    auto start = Clock::now();
    echo.send(key);
    round_trips.push_back(time_until_text(echo, start, key));
  }
  char detail[128];
  std::snprintf(detail, sizeof detail,
                "hand-over %.2f ms, atomic write %.2f ms, the terminal's round trip %.2f ms",
                median(ours) * 1e3, median(theirs) * 1e3, median(round_trips) * 1e3);
  report("2 hand-over to the next program's first screen / atomic write", median(ours) / median(theirs), 1.3,
         detail);
}

// ---- 4 -------------------------------------------------------------------------

// The floor of an animation: as many frames as the inputs box, each one write of the same 18
// bytes and one wait until the next frame's absolute deadline, and nothing else.
int frames_only() {
  const char frame[] = "\x1b[17;48H+\x1b[17;71H+";
  auto deadline = Clock::now();
  for (int n = 0; n < 2196; ++n) {
    if (::write(STDOUT_FILENO, frame, sizeof frame - 1) < 0) return 1;
    deadline += std::chrono::milliseconds(1);
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count();
    timespec wait{0, left > 0 ? static_cast<long>(left) : 0};
    pollfd input{STDIN_FILENO, POLLIN, 0};
    ::ppoll(&input, 1, &wait, nullptr);
  }
  return 0;
}

double floor_of_an_animation() {
  std::vector<double> per_second;
  for (int round = 0; round < 3; ++round) {
    PtySession frames(std::filesystem::read_symlink("/proc/self/exe").string(), {"--frames-only"});
    auto start = Clock::now();
    frames.wait_for_exit(long_wait);
    per_second.push_back(frames.usage() ? cpu_of(*frames.usage()) / seconds_since(start) : 0);
  }
  return median(per_second);
}

void processor_time() {
  std::vector<double> animation, idle, lengths, theirs;
  for (int round = 0; round < 3; ++round) {
    PtySession session(zqstart, {}, {}, {}, 1.0);
    answer(session, scripted_run[0]);
    for (int i = 1; i < 4; ++i) answer(session, scripted_run[i]);
    // Waiting for a key: the printer question.
    session.wait_for_text(scripted_run[4].prompt, long_wait);
    double before = cpu_seconds(session.pid());
    auto start = Clock::now();
    session.wait_until([&] { return seconds_since(start) > 1.0; }, long_wait);
    idle.push_back((cpu_seconds(session.pid()) - before) / seconds_since(start));
    // The inputs-box animation that follows the answer "no printer" at once.
    before = cpu_seconds(session.pid());
    start = Clock::now();
    session.send("n");
    const double length = time_until_text(session, start, scripted_run[5].prompt);
    lengths.push_back(length);
    animation.push_back((cpu_seconds(session.pid()) - before) / length);

    PtySession paused(dialog, {"--pause", "W E L C O M E", "25", "80", "2"}, {}, {}, 1.0);
    auto started = Clock::now();
    paused.wait_for_exit(long_wait);
    theirs.push_back(paused.usage() ? cpu_of(*paused.usage()) / seconds_since(started) : 0);
  }
  char detail[128];
  std::snprintf(detail, sizeof detail,
                "%.2f ms/s against %.2f ms/s; the animation lasted %.3f s (nominal 2.2 s)",
                median(animation) * 1e3, median(theirs) * 1e3, median(lengths));
  report("4 processor time per second, animation / dialog --pause", median(animation) / median(theirs), 10,
         detail);
  const double floor = floor_of_an_animation();
  std::snprintf(detail, sizeof detail, "%.2f ms/s for the frames' writes and waits alone", floor * 1e3);
  report("4 the same animation / its floor", median(animation) / floor, no_budget, detail);
  std::snprintf(detail, sizeof detail, "over one second at the printer question");
  report("4 processor time while waiting for a key (ms per second)", median(idle) * 1e3, 0, detail);
}

// ---- 5 -------------------------------------------------------------------------

struct RunFigures {
  double cpu_seconds;
  std::size_t bytes;
  long peak_kib;
};

RunFigures scripted_run_at_time_scale_zero() {
  PtySession session(zqstart);
  const std::size_t steps = std::size(scripted_run);
  for (std::size_t i = 0; i + 1 < steps; ++i) answer(session, scripted_run[i]);
  if (!session.wait_for_text(scripted_run[steps - 1].prompt, long_wait))
    throw std::runtime_error("no last question");
  const long peak = peak_kib(session.pid());
  session.send(scripted_run[steps - 1].keys);
  if (session.wait_for_exit(long_wait) != 0 || !session.usage())
    throw std::runtime_error("the run did not end");
  return {cpu_of(*session.usage()), session.bytes_received(), peak};
}

// One dialog process through as many screens, the last one waiting for a key.
long dialog_peak_kib(std::size_t screens) {
  std::vector<std::string> arguments;
  for (std::size_t i = 0; i + 1 < screens; ++i)
    for (const char* argument : {"--infobox", "W E L C O M E", "25", "80", "--and-widget"})
      arguments.emplace_back(argument);
  for (const char* argument : {"--msgbox", "FINISHED", "25", "80"}) arguments.emplace_back(argument);
  PtySession session(dialog, arguments);
  if (!session.wait_for_text("FINISHED", std::chrono::minutes(3)))
    throw std::runtime_error("dialog did not get through");
  const long peak = peak_kib(session.pid());
  session.send("\r");
  session.wait_for_exit(long_wait);
  return peak;
}

bool whole_run(bool check) {
  const std::vector<Screen> screens = screens_of_the_scripted_run();
  const std::size_t least = least_bytes_of(screens);
  std::vector<RunFigures> runs;
  std::vector<long> theirs;
  for (int round = 0; round < 3; ++round) {
    runs.push_back(scripted_run_at_time_scale_zero());
    theirs.push_back(dialog_peak_kib(screens.size()));
  }
  std::vector<double> cpu, bytes, memory;
  for (const RunFigures& run : runs) {
    cpu.push_back(run.cpu_seconds);
    bytes.push_back(static_cast<double>(run.bytes));
    memory.push_back(static_cast<double>(run.peak_kib));
  }
  const double their_memory = median({theirs.begin(), theirs.end()});
  const double bytes_ratio = median(bytes) / static_cast<double>(least);
  const double memory_ratio = median(memory) / their_memory;
  char detail[128];
  std::snprintf(detail, sizeof detail, "%zu screens", screens.size());
  report("5 scripted run at time scale 0: processor time (s)", median(cpu), no_budget, detail);
  std::snprintf(detail, sizeof detail, "%.0f bytes, least %zu", median(bytes), least);
  report("5 scripted run: terminal bytes / least over its screens", bytes_ratio, 1.3, detail);
  std::snprintf(detail, sizeof detail, "%.0f KiB, dialog %.0f KiB", median(memory), their_memory);
  report("5 scripted run: peak memory / dialog's", memory_ratio, 2.0, detail);
  const bool missed = bytes_ratio > 1.3 * 1.5 || memory_ratio > 2.0 * 1.5;
  if (check && missed) std::printf("FAILED: the scripted run misses a budget by more than half again\n");
  return !(check && missed);
}

}  // namespace
}  // namespace zq::bench

int main(int argc, char** argv) {
  using namespace zq::bench;
  const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
  if (argc > 1 && std::strcmp(argv[1], "--frames-only") == 0) return frames_only();
  try {
    if (!check) {
      start_up();
      hand_over();
      processor_time();
    }
    return whole_run(check) ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_run: %s\n", e.what());
    return 2;
  }
}
