#include "platform/signals/signals.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace zq::signals {

namespace {

volatile sig_atomic_t pending_signal = 0;

void note_signal(int signal_number) { pending_signal = signal_number; }

constexpr int ending_signals[] = {SIGHUP, SIGINT, SIGTERM};
// Whose default action ends the process, and that the run does not handle otherwise.
constexpr int fatal_signals[] = {SIGSEGV, SIGABRT,   SIGBUS,  SIGFPE,  SIGILL,  SIGQUIT,
                                 SIGTRAP, SIGSYS,    SIGXCPU, SIGXFSZ, SIGUSR1, SIGUSR2,
                                 SIGALRM, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSTKFLT};

// What the fatal handler needs, kept where it can read it without allocating.
std::array<char, 256> restore_bytes{};
std::size_t restore_length = 0;
termios restore_modes{};
volatile sig_atomic_t restore_armed = 0;

void restore_then_die(int signal_number) {
  if (restore_armed) {
    restore_armed = 0;
    for (std::size_t done = 0; done < restore_length;) {
      ssize_t n = ::write(STDOUT_FILENO, restore_bytes.data() + done, restore_length - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::tcsetattr(STDIN_FILENO, TCSANOW, &restore_modes);
  }
  // The signal is blocked while its handler runs: raised again now, it takes its
  // default action as soon as the handler returns.
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// A stack of its own, so that a crash by stack overflow still reaches the handler.
void use_alternate_stack() {
  static std::array<char, 64 * 1024> stack;
  stack_t alternate{};
  alternate.ss_sp = stack.data();
  alternate.ss_size = stack.size();
  ::sigaltstack(&alternate, nullptr);
}

void install_fatal_handlers() {
  use_alternate_stack();
  struct sigaction action {};
  action.sa_handler = restore_then_die;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int s : fatal_signals) {
    struct sigaction before {};
    // A signal ignored by whoever started the run stays ignored (one call each, as it is rare).
    if (::sigaction(s, &action, &before) == 0 && before.sa_handler == SIG_IGN)
      ::sigaction(s, &before, nullptr);
  }
}

}  // namespace

void install_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  for (int s : ending_signals) sigaction(s, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
  install_fatal_handlers();
}

std::optional<int> exit_status_pending() {
  int signal_number = pending_signal;
  if (signal_number == 0) return std::nullopt;
  return signal_number == SIGHUP ? exit_on_hang_up : 128 + signal_number;
}

void arm_terminal_restore(std::string_view bytes, const termios& modes) {
  restore_armed = 0;
  restore_length = std::min(bytes.size(), restore_bytes.size());
  std::copy_n(bytes.data(), restore_length, restore_bytes.data());
  restore_modes = modes;
  restore_armed = 1;
}

void disarm_terminal_restore() { restore_armed = 0; }

namespace {
std::function<void()> terminal_input_watch;
}  // namespace

void watch_terminal_input(std::function<void()> take_input) { terminal_input_watch = std::move(take_input); }

bool terminal_input_watched() { return static_cast<bool>(terminal_input_watch); }

void take_terminal_input() {
  if (terminal_input_watch) terminal_input_watch();
}

HeldWhileLooking::HeldWhileLooking() {
  sigemptyset(&held_);
  for (int s : ending_signals) sigaddset(&held_, s);
  sigaddset(&held_, SIGWINCH);
  pthread_sigmask(SIG_BLOCK, &held_, &before_);
}

HeldWhileLooking::~HeldWhileLooking() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

void HeldWhileLooking::let_pending_in() const {
  sigset_t pending;
  if (sigpending(&pending) != 0) return;
  bool any = false;
  for (int s : ending_signals) any = any || sigismember(&pending, s) == 1;
  if (!any) return;
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);  // the handlers run here
  pthread_sigmask(SIG_BLOCK, &held_, nullptr);
}

}  // namespace zq::signals
