// Benchmarks of the real program in a pseudo-terminal, each a ratio against something the
// program cannot shape, taken in the same run (the median of alternating runs where it varies):
//   1  start-up, from the fork to the first complete screen in the emulator, against the least
//      program on the terminal library (bench/ncurses_floor.cpp) and one `dialog --msgbox`, timed
//      alike; reported, both against `tput clear` (to the clear received); the peak resident
//      memory there, at zqstart's first prompt against dialog's at its box;
//   2  a hand-over, from the key that ends ZQSTART to ZQMETEO's first screen and to the run saved
//      durably (the state file replaced and its directory flushed), against a bare atomic write
//      with the same two fsyncs of a file the size of the saved run;
//   3  each animation at time scale 1 (the inputs box, the three closing twinkles, the
//      demonstration): processor time per second of every thread in its steady state (its first
//      and last quarter second left out), against the same of a program making one write and one
//      wait 60 times a second and of `dialog --pause`; its bytes against the
//      least for the frames a 60 Hz display shows; the pauses' lengths against their nominal ones;
//   4  the whole scripted run at time scale 0: terminal bytes against the least from the stream
//      (read back with libvterm, cut where the program's writes ended), of the whole run and of
//      each screen, processor time, peak resident memory against one `dialog --msgbox`;
//   5  key to echo: from a printable key written into the terminal to the character in the
//      emulator, at ZQSTART's date prompt and in `dialog --inputbox`, the median of 40 keys each;
//   6  at every prompt of the scripted run at time scale 0: whether a thread runs while the key is
//      awaited (none may).
//
//   bench_run            every figure, one line each
//   bench_run --animations  the figures of the animations alone
//   bench_run --start-up    the start-up figures alone
//   bench_run --hand-over   the hand-over figures alone
//   bench_run --key-echo    the key-to-echo figure alone
//   bench_run --idle-prompts  the prompts' figure alone
//   bench_run --check    the byte ratios alone (nearly deterministic): the whole run's, each of its
//                        screens' and those of the animations but the demonstration; fails (exit 1)
//                        when one misses its budget

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/scripted_run.h"
#include "bench/stream_replay.h"
#include "launcher/state_file.h"
#include "platform/files/file_descriptor.h"
#include "pty_session.h"
#include "testing/temporary_directory.h"

namespace zq::bench {
namespace {

using Clock = std::chrono::steady_clock;
using e2e::PtySession;
using std::chrono::milliseconds;

const std::string zqstart = ZQ_BIN_DIR "/zqstart";
const std::string dialog = "/usr/bin/dialog";
const std::string tput = "/usr/bin/tput";
const std::string ncurses_floor = ZQ_NCURSES_FLOOR;
constexpr int rounds = 7;
constexpr milliseconds long_wait{20000};
constexpr milliseconds demonstration_wait{std::chrono::minutes(5)};

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::int64_t nanoseconds_of(Clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Seconds from `start` until the text is on the screen.
double time_until_text(PtySession& session, Clock::time_point start, std::string_view text,
                       milliseconds timeout = long_wait) {
  double seen = -1;
  session.wait_until(
      [&] {
        if (seen < 0 && session.screen_contains(text)) seen = seconds_since(start);
        return seen >= 0;
      },
      timeout);
  if (seen < 0)
    throw std::runtime_error("no \"" + std::string(text) + "\" on the screen:\n" + session.screen_dump());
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

// What every thread of the process has used so far, by the scheduler's counts: processor time, and
// the times a thread was put on a processor (each wake-up is one).
struct ThreadsUse {
  double cpu_seconds = 0;
  long runs = 0;
};

ThreadsUse threads_use(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  ThreadsUse use;
  double nanoseconds = 0;
  std::error_code ignored;
  for (const auto& task : std::filesystem::directory_iterator(tasks, ignored)) {
    std::ifstream stat(task.path() / "schedstat");
    double used = 0, waited = 0;
    long runs = 0;
    if (stat >> used >> waited >> runs) {
      nanoseconds += used;
      use.runs += runs;
    }
  }
  use.cpu_seconds = nanoseconds / 1e9;
  return use;
}

double cpu_of(const rusage& used) {
  return static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
         static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
}

void answer(PtySession& session, const Step& step, milliseconds timeout = long_wait) {
  if (!session.wait_for_text(step.prompt, timeout))
    throw std::runtime_error("no \"" + std::string(step.prompt) + "\" on the screen:\n" +
                             session.screen_dump());
  session.send(step.keys);
}

void answer_all(PtySession& session, std::span<const Step> steps, milliseconds timeout = long_wait) {
  for (const Step& step : steps) answer(session, step, timeout);
}

constexpr double no_budget = -1;

// One line per figure.
void report(const char* figure, double ratio, double budget, const std::string& detail) {
  if (budget == no_budget) {
    std::printf("%-66s %8.3f  (reported)      %s\n", figure, ratio, detail.c_str());
    return;
  }
  const bool within = ratio <= budget;
  std::printf("%-66s %8.3f  (at most %-5g %s)  %s\n", figure, ratio, budget, within ? "ok" : "MISSED",
              detail.c_str());
}

std::string format(const char* pattern, double a, double b = 0, double c = 0) {
  char text[256];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

// A run of the program with the marks of its writes recorded, or without (what it costs
// unmeasured); or the run saved in `resumed` resumed.
struct Run {
  std::filesystem::path marks;
  PtySession session;
  Run(double time_scale, bool marked, const std::filesystem::path& resumed = {})
      : marks(marked ? std::filesystem::temp_directory_path() /
                           ("zq-marks-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))
                     : std::filesystem::path()),
        session("/bin/sh",
                {"-c",
                 (marked ? "LD_PRELOAD='" ZQ_WRITE_MARKS_LIBRARY "' ZQ_WRITE_MARKS='" + marks.string() + "' "
                         : std::string()) +
                     "exec '" + zqstart + "'" + (resumed.empty() ? "" : " --resume")},
                {}, resumed, time_scale) {}
  ~Run() {
    if (!marks.empty()) std::filesystem::remove(marks);
  }
  std::vector<Write> writes() { return read_write_marks(marks, session.bytes_received()); }
  static inline int counter = 0;
};

const TerminalOffer& xterm() {
  static const TerminalOffer offer = TerminalOffer::of("xterm-256color");
  return offer;
}

// ---- 1 -------------------------------------------------------------------------

// Seconds from `start` until the terminal has received the bytes.
double time_until_output(PtySession& session, Clock::time_point start, std::string_view bytes) {
  double seen = -1;
  session.wait_until(
      [&] {
        if (seen < 0 && session.output().find(bytes) != std::string::npos) seen = seconds_since(start);
        return seen >= 0;
      },
      long_wait);
  if (seen < 0) throw std::runtime_error("the terminal never received what was awaited");
  return seen;
}

// Every program timed alike: from the fork to its first complete screen in the emulator (for
// `tput clear`, the clear received).
// Each program's peak memory is read there too, once its screen is complete (the emulator has had
// nothing more for a moment): zqstart's at its first prompt against dialog's at its box.
void start_up() {
  std::vector<double> ours, floor, theirs, least_curses, our_peak, their_peak;
  for (int round = 0; round < rounds; ++round) {
    {
      auto start = Clock::now();
      PtySession session(zqstart, {}, {}, {}, 1.0);
      ours.push_back(time_until_text(session, start, opening[0].prompt));
      our_peak.push_back(static_cast<double>(peak_kib(session.pid())));
    }
    {
      auto start = Clock::now();
      PtySession session(tput, {"clear"});
      floor.push_back(time_until_output(session, start, xterm().clear));
    }
    {
      auto start = Clock::now();
      PtySession session(dialog, {"--msgbox", "W E L C O M E", "25", "80"}, {}, {}, 1.0);
      theirs.push_back(time_until_text(session, start, "W E L C O M E"));  // its last text
      their_peak.push_back(static_cast<double>(peak_kib(session.pid())));
    }
    {
      auto start = Clock::now();
      PtySession session(ncurses_floor);
      least_curses.push_back(time_until_text(session, start, "as the first one is"));
    }
  }
  // The least program on the terminal library (it takes the terminal and draws a screen) is the
  // floor of this design; `tput clear`, which needs no terminal library, is reported beside it.
  report(
      "1 start-up to the first complete screen / the least terminal-library program",
      median(ours) / median(least_curses), 1.25,
      format("zqstart %.2f ms, the least program %.2f ms", median(ours) * 1e3, median(least_curses) * 1e3));
  report("1 start-up to the first complete screen / dialog --msgbox", median(ours) / median(theirs), 0.9,
         format("zqstart %.2f ms, dialog %.2f ms", median(ours) * 1e3, median(theirs) * 1e3));
  report("1 start-up to the first complete screen / tput clear", median(ours) / median(floor), no_budget,
         format("zqstart %.2f ms, tput clear %.2f ms", median(ours) * 1e3, median(floor) * 1e3));
  report("1 the least terminal-library program's start-up / tput clear", median(least_curses) / median(floor),
         no_budget, format("%.2f ms, tput clear %.2f ms", median(least_curses) * 1e3, median(floor) * 1e3));
  report("1 peak memory at the first prompt / dialog --msgbox at its box",
         median(our_peak) / median(their_peak), 1.15,
         format("zqstart %.0f KiB, dialog %.0f KiB", median(our_peak), median(their_peak)));
}

// ---- 2 -------------------------------------------------------------------------

// The bare atomic write a hand-over is set against: a new file written and flushed, renamed over the
// old one, the directory (held open, as the run holds its own) flushed; nothing else.
void bare_atomic_write(int directory, const std::string& content) {
  const int fd = ::openat(directory, "bare.state.new", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const bool written = fd >= 0 &&
                       ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
                       ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!written || ::renameat(directory, "bare.state.new", directory, "bare.state") != 0 ||
      ::fsync(directory) != 0)
    throw std::runtime_error("the bare atomic write failed");
}

// The times the program's fsyncs of a directory returned, in nanoseconds of the monotonic clock,
// as bench/fsync_marks.cpp notes them.
std::vector<std::int64_t> read_fsync_marks(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::int64_t> marks;
  for (std::int64_t mark = 0; in >> mark;) marks.push_back(mark);
  return marks;
}

std::uintmax_t inode_of(const std::filesystem::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) throw std::runtime_error("no " + file.string());
  return status.st_ino;
}

// The key that ends ZQSTART, timed to two ends: ZQMETEO's first screen (its title gone from the
// emulator) and the run saved durably (the state file replaced, and the fsync of its directory that
// makes the rename durable returned), which the hand-over may reach in either order.
void hand_over() {
  std::vector<double> screen, saved, theirs;
  const std::span<const Step> steps(opening);
  const testing::TemporaryDirectory scratch("zq-bench-fsync");
  const std::filesystem::path marks = scratch.path() / "marks";
  for (int round = 0; round < 3 * rounds; ++round) {  // the disk's own times vary most
    std::filesystem::remove(marks);
    PtySession session(zqstart, {}, {}, {}, 0,
                       {{"LD_PRELOAD", ZQ_FSYNC_MARKS_LIBRARY}, {"ZQ_FSYNC_MARKS", marks.string()}});
    answer_all(session, steps.first(steps.size() - 1));
    // The title's prompt has stopped blinking: the key ends the program at once.
    if (!session.wait_for_text(steps.back().prompt, long_wait)) throw std::runtime_error("no title screen");
    // The comparison is written just before and just after, so that neither has the disk to itself.
    const std::filesystem::path& state = session.state_directory();
    const FileDescriptor directory(::open(state.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::string content(std::filesystem::file_size(state / state_file_name), 'x');
    auto start = Clock::now();
    bare_atomic_write(directory.get(), content);
    double bare_seconds = seconds_since(start);
    const std::uintmax_t old_state = inode_of(state / state_file_name);
    const std::size_t flushed_before = read_fsync_marks(marks).size();
    start = Clock::now();
    session.send(steps.back().keys);
    double shown = -1;
    session.wait_until(
        [&] {
          if (shown < 0 && !session.screen_contains(steps.back().prompt)) shown = seconds_since(start);
          return shown >= 0;
        },
        long_wait);
    screen.push_back(shown);
    if (!session.wait_until([&] { return read_fsync_marks(marks).size() > flushed_before; }, long_wait) ||
        inode_of(state / state_file_name) == old_state)
      throw std::runtime_error("the hand-over did not save the run durably");
    saved.push_back(static_cast<double>(read_fsync_marks(marks)[flushed_before] - nanoseconds_of(start)) /
                    1e9);
    start = Clock::now();
    bare_atomic_write(directory.get(), content);
    theirs.push_back((bare_seconds + seconds_since(start)) / 2);
  }
  report("2 hand-over to the next program's first screen / atomic write", median(screen) / median(theirs),
         1.4, format("hand-over %.2f ms, atomic write %.2f ms", median(screen) * 1e3, median(theirs) * 1e3));
  report("2 hand-over to the run saved durably / atomic write", median(saved) / median(theirs), 1.4,
         format("hand-over %.2f ms, atomic write %.2f ms", median(saved) * 1e3, median(theirs) * 1e3));
}

// ---- 3 -------------------------------------------------------------------------

// The floor of an animation: one write of an animation frame's bytes and one wait until the next
// frame's absolute deadline, 60 times a second for two seconds, and nothing else.
int sixty_frames() {
  const char frame[] = "\x1b[17;48H+\x1b[17;71H+";
  auto deadline = Clock::now();
  for (int n = 0; n < 120; ++n) {
    if (::write(STDOUT_FILENO, frame, sizeof frame - 1) < 0) return 1;
    deadline += std::chrono::microseconds(16667);
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count();
    timespec wait{0, left > 0 ? static_cast<long>(left) : 0};
    pollfd input{STDIN_FILENO, POLLIN, 0};
    ::ppoll(&input, 1, &wait, nullptr);
  }
  return 0;
}

// Where a run's start and end are left out of its processor time: its steady state.
constexpr auto steady_margin = milliseconds(250);

// Processor time per second of every thread of the session's process, read from the scheduler
// while it runs, from `from` to `to` after the moment `began` first holds; the output is read
// meanwhile.
double cpu_per_second_between(PtySession& session, const std::function<bool()>& began, Clock::duration from,
                              Clock::duration to) {
  std::optional<Clock::time_point> begin, at_from, at_to;
  double cpu_from = 0, cpu_to = 0;
  session.wait_until(
      [&] {
        const auto now = Clock::now();
        if (!begin && began()) begin = now;
        if (begin && !at_from && now >= *begin + from) {
          cpu_from = threads_use(session.pid()).cpu_seconds;
          at_from = now;
        }
        if (at_from && now >= *begin + to) {
          cpu_to = threads_use(session.pid()).cpu_seconds;
          at_to = now;
        }
        return at_to.has_value();
      },
      long_wait + std::chrono::duration_cast<milliseconds>(to));
  if (!at_to || *at_to <= *at_from) throw std::runtime_error("the processor time was not read");
  return (cpu_to - cpu_from) / std::chrono::duration<double>(*at_to - *at_from).count();
}

// Processor time per second of a peer that runs for two seconds, in its steady state: from a
// moment after its first output to a moment before it ends, as the animations are measured.
double peer_cpu_per_second(const std::string& program, const std::vector<std::string>& arguments) {
  PtySession peer(program, arguments, {}, {}, 1.0);
  const double per_second = cpu_per_second_between(
      peer, [&] { return peer.bytes_received() > 0; }, steady_margin, milliseconds(1500));
  peer.wait_for_exit(long_wait);
  return per_second;
}

struct Animation {
  const char* name;
  std::vector<Step> before;  // from the start to the key that begins it
  // The steps before this one go at time scale 0; the run saved as the program of this step (or of
  // `begin`) began is then resumed at time scale 1. 0: all at time scale 1.
  std::size_t resumed_at;
  Step begin;              // its prompt and that key
  std::string_view end;    // the prompt after it; empty: the run ends with it
  double nominal_seconds;  // its pauses' length at time scale 1; 0: not guarded
  double steady_seconds;   // how long it surely runs: its processor time is read within
  milliseconds timeout = long_wait;
};

std::vector<Step> steps_until(std::initializer_list<Step> tail) {
  std::vector<Step> steps(std::begin(opening), std::end(opening));
  steps.insert(steps.end(), tail.begin(), tail.end());
  return steps;
}

std::vector<Animation> animations() {
  const Step meteorology = {"THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT.", " "};
  const Step defaults = {"** DEFAULT VALUES **", "y"};
  const Step method = {"THIS SECTION ALLOWS YOU TO SELECT", " "};
  const std::initializer_list<Step> to_result = {
      meteorology,
      defaults,
      method,
      {"1.  Design Basis Accidents", "1"},
      {"1.  AHF Transfer Break", "1"},
      {"AHF TRANSFER BREAK (ELEVATED RELEASE)", " "},
      {"OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES", " "}};
  std::vector<Step> to_projection_closing = steps_until(to_result);
  to_projection_closing.insert(to_projection_closing.end(), {{off_centreline, "n"}, {plume_display, "n"}});
  std::vector<Step> to_crosswind_closing = steps_until(to_result);
  to_crosswind_closing.insert(to_crosswind_closing.end(),
                              {{off_centreline, "y"},
                               {"THIS PROGRAM WILL DISPLAY OFF-CENTERLINE CHEMICAL EXPOSURE LEVELS.", " "},
                               {any_key, " "},
                               {plume_display, "n"}});
  std::vector<Step> to_track_closing = steps_until(to_result);
  to_track_closing.insert(to_track_closing.end(),
                          {{off_centreline, "n"},
                           {plume_display, "y"},
                           {"THIS PROGRAM INDICATES PLUME LOCATION AND TRAVEL.", " "},
                           {"At what time did the release start or is expected to start?", "12:00\r"},
                           {"***  Press The Space Bar Twice To Continue.  ***", "  "}});
  std::vector<Step> inputs_box(opening.begin(), opening.begin() + 4);
  // The first screens of ZQPROJ, ZQCROSS and ZQTRACK in those runs.
  const std::size_t projection = opening.size() + 2, crosswind = opening.size() + to_result.size() + 1,
                    track = crosswind + 1;
  std::vector<Step> to_demonstration = steps_until({meteorology, {"** DEFAULT VALUES **", f1}});
  const std::size_t guide = to_demonstration.size();
  return {
      {"the inputs box", inputs_box, 0, {opening[4].prompt, "n"}, opening[5].prompt, 2.2, 2.2},
      {"ZQPROJ's closing twinkle", to_projection_closing, projection, {recalculate, "s"}, {}, 2.52, 2.52},
      {"ZQCROSS's closing twinkle", to_crosswind_closing, crosswind, {recalculate, "s"}, {}, 2.76, 2.76},
      {"ZQTRACK's closing twinkle", to_track_closing, track, {recalculate, "s"}, {}, 2.692, 2.692},
      {"the demonstration", to_demonstration, guide, {help_menu, "7"}, help_menu, 0, 150, demonstration_wait},
  };
}

struct AnimationFigures {
  double seconds = 0, cpu_per_second = 0;
  StreamBytes bytes;
};

// One run to the animation and through it; its bytes when marked, else its processor time.
AnimationFigures measure(const Animation& animation, bool marked) {
  const testing::TemporaryDirectory state("zq-bench-state");
  const std::span<const Step> steps(animation.before);
  if (animation.resumed_at > 0) {
    PtySession run_up(zqstart, {}, {}, state.path());
    answer_all(run_up, steps.first(animation.resumed_at));
    const std::string_view first =
        animation.resumed_at < steps.size() ? steps[animation.resumed_at].prompt : animation.begin.prompt;
    if (!run_up.wait_for_text(first, long_wait))
      throw std::runtime_error("no \"" + std::string(first) + "\":\n" + run_up.screen_dump());
  }  // ended there: the run saved as that program began is left to resume
  Run run(1.0, marked, animation.resumed_at > 0 ? state.path() : std::filesystem::path());
  PtySession& session = run.session;
  answer_all(session, steps.subspan(animation.resumed_at));
  if (!session.wait_for_text(animation.begin.prompt, long_wait))
    throw std::runtime_error("no \"" + std::string(animation.begin.prompt) + "\":\n" + session.screen_dump());
  if (animation.end == help_menu) session.wait_until([&] { return false; }, milliseconds(1500));  // its tune
  const auto start = Clock::now();
  session.send(animation.begin.keys);
  AnimationFigures figures;
  if (!marked) {
    // Its steady state, as the peers': from a moment after the key to a moment before its end (the
    // run's exit after a closing twinkle, with its saves, is no part of it).
    const auto runs =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(animation.steady_seconds));
    figures.cpu_per_second = cpu_per_second_between(
        session, [] { return true; }, steady_margin, runs - steady_margin);
    const bool ended = animation.end.empty() ? session.wait_for_exit(long_wait) == 0
                                             : session.wait_for_text(animation.end, animation.timeout);
    if (!ended) throw std::runtime_error(std::string(animation.name) + " did not end");
    return figures;
  }
  Clock::time_point end;
  if (animation.end.empty()) {
    // The closing screen, its twinkle, then the cleared screen; the run then ends. The animation
    // ends with the cleared screen: the terminal's restore at the exit is no frame of it (the
    // stream is cut where it leaves the alternate screen).
    time_until_text(session, start, "THANK YOU!");
    session.wait_until([&] { return !session.screen_contains("THANK YOU!"); }, long_wait);
    end = Clock::now();
    if (session.wait_for_exit(long_wait) != 0) throw std::runtime_error("the run did not end");
  } else {
    if (animation.end == help_menu) session.wait_until([&] { return !session.screen_contains(help_menu); });
    time_until_text(session, start, animation.end, animation.timeout);
    end = Clock::now();
  }
  session.wait_for_exit(milliseconds(0));
  const std::vector<Write> writes = run.writes();
  figures.bytes = least_at_display_rate(xterm(), session.output(), writes, 25, 80, nanoseconds_of(start),
                                        nanoseconds_of(animation.end.empty() ? Clock::now() : end));
  // Its length by the program's own writes: from the key to the last write it made before the end was seen.
  std::int64_t last = nanoseconds_of(start);
  for (const Write& write : writes)
    if (write.nanoseconds <= nanoseconds_of(end)) last = std::max(last, write.nanoseconds);
  figures.seconds = static_cast<double>(last - nanoseconds_of(start)) / 1e9;
  return figures;
}

constexpr double animation_bytes_budget = 1.1;

// Whether the animation's bytes are within their budget.
bool report_bytes(const Animation& animation, const StreamBytes& bytes) {
  const double ratio =
      static_cast<double>(bytes.sent) / static_cast<double>(std::max<std::size_t>(bytes.least, 1));
  report((std::string("3 ") + animation.name + ": bytes / least of the 60 Hz frames").c_str(), ratio,
         animation_bytes_budget,
         format("%.0f bytes, least %.0f over %.0f frames", static_cast<double>(bytes.sent),
                static_cast<double>(bytes.least), static_cast<double>(bytes.screens)));
  return ratio <= animation_bytes_budget;
}

void animations_figures() {
  const std::string floor_program = std::filesystem::read_symlink("/proc/self/exe").string();
  for (const Animation& animation : animations()) {
    const AnimationFigures bytes = measure(animation, true);
    if (animation.nominal_seconds > 0) {
      const double ratio = bytes.seconds / animation.nominal_seconds;
      const bool kept = ratio >= 0.99 && ratio <= 1.01;
      std::printf("3 %-30s length / nominal %.4f  (within 1 %% %s)  %.3f s against %.3f s\n", animation.name,
                  ratio, kept ? "ok" : "MISSED", bytes.seconds, animation.nominal_seconds);
    }
    // Each round the floor, dialog and the animation one after another: the machine's load moves
    // all three alike.
    std::vector<double> cpu, floor, pause;
    for (int round = 0; round < (animation.nominal_seconds > 0 ? 3 : 1); ++round) {
      floor.push_back(peer_cpu_per_second(floor_program, {"--sixty-frames"}));
      pause.push_back(peer_cpu_per_second(dialog, {"--pause", "W E L C O M E", "25", "80", "2"}));
      cpu.push_back(measure(animation, false).cpu_per_second);
    }
    const std::string name = std::string("3 ") + animation.name;
    report(
        (name + ": CPU/s / the 60-frames floor").c_str(), median(cpu) / median(floor), 1.3,
        format("%.2f against %.2f ms/s over %.2f s", median(cpu) * 1e3, median(floor) * 1e3, bytes.seconds));
    report((name + ": CPU/s / dialog --pause").c_str(), median(cpu) / median(pause), 4,
           format("%.2f against %.2f ms/s", median(cpu) * 1e3, median(pause) * 1e3));
    report_bytes(animation, bytes.bytes);
  }
}

// The bytes of every animation that lasts a few seconds (the demonstration's minutes are left to
// `make bench`); whether each is within its budget.
bool animations_bytes_kept() {
  bool kept = true;
  for (const Animation& animation : animations())
    if (animation.nominal_seconds > 0) kept = report_bytes(animation, measure(animation, true).bytes) && kept;
  return kept;
}

// ---- 4 -------------------------------------------------------------------------

struct RunFigures {
  double cpu_seconds;
  long peak_kib;
  StreamBytes bytes;
};

RunFigures whole_scripted_run(bool marked) {
  Run run(0, marked);
  PtySession& session = run.session;
  const std::size_t steps = std::size(scripted_run);
  answer_all(session, std::span(scripted_run).first(steps - 1), demonstration_wait);
  if (!session.wait_for_text(scripted_run[steps - 1].prompt, long_wait))
    throw std::runtime_error("no last question");
  const long peak = peak_kib(session.pid());
  session.send(scripted_run[steps - 1].keys);
  if (session.wait_for_exit(long_wait) != 0 || !session.usage())
    throw std::runtime_error("the run did not end");
  RunFigures figures{cpu_of(*session.usage()), peak, {}};
  if (marked) figures.bytes = least_of_every_write(xterm(), session.output(), run.writes(), 25, 80);
  return figures;
}

long dialog_peak_kib() {
  PtySession session(dialog, {"--msgbox", "W E L C O M E", "25", "80"});
  if (!session.wait_for_text("W E L C O M E", long_wait)) throw std::runtime_error("no dialog");
  session.settle();
  const long peak = peak_kib(session.pid());
  session.send("\r");
  session.wait_for_exit(long_wait);
  return peak;
}

// Whether every screen's bytes are within the budget; names the ones that are not.
bool every_screen_within(const StreamBytes& bytes, double budget) {
  std::size_t missed = 0, worst = 0;
  double worst_ratio = 0;
  for (std::size_t n = 0; n < bytes.each.size(); ++n) {
    const ScreenBytes& screen = bytes.each[n];
    const double ratio =
        static_cast<double>(screen.sent) / static_cast<double>(std::max<std::size_t>(screen.least, 1));
    if (ratio > worst_ratio) {
      worst_ratio = ratio;
      worst = n;
    }
    if (ratio <= budget) continue;
    if (++missed <= 10)
      std::printf("  screen %zu of the run: %zu bytes, least %zu\n", n + 1, screen.sent, screen.least);
  }
  report("4 scripted run: the screen furthest above its least, bytes / least", worst_ratio, budget,
         bytes.each.empty() ? "no screen"
                            : format("screen %.0f: %.0f bytes, least %.0f", static_cast<double>(worst + 1),
                                     static_cast<double>(bytes.each[worst].sent),
                                     static_cast<double>(bytes.each[worst].least)));
  return missed == 0;
}

bool whole_run(bool check) {
  const RunFigures marked = whole_scripted_run(true);
  const double ratio = static_cast<double>(marked.bytes.sent) / static_cast<double>(marked.bytes.least);
  constexpr double budget = 1.01;
  report("4 scripted run: terminal bytes / least from the stream", ratio, budget,
         format("%.0f bytes, least %.0f over %.0f screens", static_cast<double>(marked.bytes.sent),
                static_cast<double>(marked.bytes.least), static_cast<double>(marked.bytes.screens)));
  const bool screens_kept = every_screen_within(marked.bytes, budget);
  if (check) return ratio <= budget && screens_kept;
  std::vector<double> cpu, memory, theirs;
  for (int round = 0; round < 3; ++round) {
    const RunFigures run = whole_scripted_run(false);
    cpu.push_back(run.cpu_seconds);
    memory.push_back(static_cast<double>(run.peak_kib));
    theirs.push_back(static_cast<double>(dialog_peak_kib()));
  }
  report("4 scripted run at time scale 0: processor time (s)", median(cpu), no_budget, "every thread");
  report("4 scripted run: peak memory / one dialog --msgbox", median(memory) / median(theirs), 1.25,
         format("%.0f KiB, dialog %.0f KiB", median(memory), median(theirs)));
  return true;
}

// ---- 5 -------------------------------------------------------------------------

// Whether the first cell of the screen that differs from `before` holds the key (the rows as text).
bool first_change_is(const PtySession& session, const std::string& before, char key) {
  const std::string now = session.screen_dump();
  const auto changed = std::mismatch(before.begin(), before.end(), now.begin(), now.end()).second;
  return changed != now.end() && *changed == key;
}

// Seconds from a printable key written into the terminal to its echo in the emulator, the first
// cell that changed holding it. The key is then erased with the backspace and the screen awaited as
// it was, so that the field is left empty and the run's path unchanged.
double key_to_echo(PtySession& session, char key) {
  const std::string before = session.screen_dump();
  const auto start = Clock::now();
  session.send(std::string_view(&key, 1));
  double echoed = -1;
  session.wait_until(
      [&] {
        if (echoed < 0 && first_change_is(session, before, key)) echoed = seconds_since(start);
        return echoed >= 0;
      },
      long_wait);
  if (echoed < 0)
    throw std::runtime_error("no echo of '" + std::string(1, key) + "':\n" + session.screen_dump());
  session.send("\x7f");  // the backspace of xterm-256color (kbs)
  if (!session.wait_until([&] { return session.screen_dump() == before; }, long_wait))
    throw std::runtime_error("the typed key was not erased:\n" + session.screen_dump());
  return echoed;
}

// ZQSTART's first prompt that takes typed text (the date, once the shown one is refused) and
// `dialog --inputbox`, both open at once and typed into in turn, one key at a time.
void key_echo() {
  PtySession ours(zqstart, {}, {}, {}, 1.0);
  answer(ours, opening[0]);
  answer(ours, {opening[1].prompt, "n"});
  if (!ours.wait_for_text("Date:", long_wait))
    throw std::runtime_error("no date prompt:\n" + ours.screen_dump());
  PtySession theirs(dialog, {"--inputbox", "Date:", "25", "80"}, {}, {}, 1.0);
  if (!theirs.wait_for_text("Cancel", long_wait))
    throw std::runtime_error("no dialog:\n" + theirs.screen_dump());
  constexpr std::string_view keys = "0123456789";
  std::vector<double> our_echo, their_echo;
  for (int n = 0; n < 40; ++n) {
    const char key = keys[static_cast<std::size_t>(n) % keys.size()];
    our_echo.push_back(key_to_echo(ours, key));
    their_echo.push_back(key_to_echo(theirs, key));
  }
  report("5 key to echo, p50 / dialog --inputbox", median(our_echo) / median(their_echo), 1.1,
         format("zqstart %.3f ms, dialog %.3f ms over 40 keys each", median(our_echo) * 1e3,
                median(their_echo) * 1e3));
}

// ---- 6 -------------------------------------------------------------------------

// At every prompt of the scripted run (time scale 0, where nothing moves but what the operator's
// keys move), once its screen is complete and its main thread asleep in its wait for the terminal
// (after a hand-over, the save follows the first screen): whether any thread of the program runs
// while it waits for the key, over a quiet moment; the terminal is read meanwhile.
void idle_at_prompts() {
  constexpr milliseconds quiet_moment{100};
  PtySession session(zqstart);
  int prompts = 0, busy = 0;
  long runs = 0;
  double cpu = 0;
  for (const Step& step : scripted_run) {
    if (!session.wait_for_text(step.prompt, demonstration_wait))
      throw std::runtime_error("no \"" + std::string(step.prompt) + "\" on the screen:\n" +
                               session.screen_dump());
    if (!step.keys.empty()) {  // a screen awaited while it moves (the demonstration) is no prompt
      if (!session.wait_until_idle(long_wait)) throw std::runtime_error("no wait for a key");
      const ThreadsUse before = threads_use(session.pid());
      session.wait_until([] { return false; }, quiet_moment);
      const ThreadsUse after = threads_use(session.pid());
      ++prompts;
      if (after.runs > before.runs) {
        ++busy;
        runs += after.runs - before.runs;
        cpu += after.cpu_seconds - before.cpu_seconds;
        std::printf("  a thread ran %ld times at \"%s\"\n", after.runs - before.runs,
                    std::string(step.prompt).c_str());
      }
    }
    session.send(step.keys);
  }
  report("6 prompts where a thread ran while the key was awaited", busy, 0,
         format("of %.0f prompts, %.0f runs, %.3f ms in all", prompts, static_cast<double>(runs), cpu * 1e3));
}

// The machine, the moment and its load, for the record the figures go into.
void print_conditions() {
  std::ifstream cpu("/proc/cpuinfo"), load("/proc/loadavg");
  std::string line, model = "?", averages;
  while (std::getline(cpu, line))
    if (line.starts_with("model name")) {
      model = line.substr(line.find(':') + 2);
      break;
    }
  std::getline(load, averages);
  const std::time_t now = std::time(nullptr);
  char date[64];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  std::printf("%s; %ld processors (%s); load average %s\n", date, ::sysconf(_SC_NPROCESSORS_ONLN),
              model.c_str(), averages.c_str());
}

}  // namespace
}  // namespace zq::bench

int main(int argc, char** argv) {
  using namespace zq::bench;
  const std::string_view option = argc > 1 ? argv[1] : "";
  if (option == "--sixty-frames") return sixty_frames();
  // The options that run one group of figures alone.
  const std::pair<std::string_view, void (*)()> alone[] = {
      {"--animations", animations_figures}, {"--start-up", start_up},
      {"--hand-over", hand_over},           {"--key-echo", key_echo},
      {"--idle-prompts", idle_at_prompts},
  };
  const bool check = option == "--check";
  try {
    print_conditions();
    for (const auto& [name, figures] : alone)
      if (option == name) {
        figures();
        return 0;
      }
    if (!check) {
      start_up();
      hand_over();
      key_echo();
      idle_at_prompts();
    }
    const bool bytes_kept = whole_run(check);
    if (check) {
      const bool animations_kept = animations_bytes_kept();
      if (!bytes_kept) std::printf("FAILED: the whole run's bytes, or a screen's, miss their budget\n");
      if (!animations_kept) std::printf("FAILED: an animation's bytes miss their budget\n");
      return bytes_kept && animations_kept ? 0 : 1;
    }
    animations_figures();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_run: %s\n", e.what());
    return 2;
  }
}
