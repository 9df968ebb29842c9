#include "frame/platform/signals.h"

#include <pthread.h>

namespace zq::signals {

namespace {

volatile sig_atomic_t pending_signal = 0;

void note_signal(int signal_number) { pending_signal = signal_number; }

}  // namespace

void install_handlers() {
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

std::optional<int> exit_status_pending() {
  int signal_number = pending_signal;
  if (signal_number == 0) return std::nullopt;
  return signal_number == SIGHUP ? exit_on_hang_up : 128 + signal_number;
}

HeldWhileLooking::HeldWhileLooking() {
  sigset_t held;
  sigemptyset(&held);
  for (int s : {SIGHUP, SIGTERM, SIGWINCH}) sigaddset(&held, s);
  pthread_sigmask(SIG_BLOCK, &held, &before_);
}

HeldWhileLooking::~HeldWhileLooking() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace zq::signals
