#pragma once
// The backend of the program tests and of unattended runs: keys come from a
// script, time is the script's own (a pause or a timer tick takes none of the
// test's time), and every screen the program shows is kept for the test to look
// at (an unattended run, whose keys have no bound, keeps the last alone).

#include <deque>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "screen/backend.h"

namespace zq {

// The program wanted a key and the script had none left.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script ran out") {}
};

// The screens a headless run keeps.
enum class ScreenHistory { every, last };

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(ScreenHistory history = ScreenHistory::every) : history_(history) {}

  // Script: printable UTF-8 text is typed as its code page 437 keys.
  HeadlessBackend& type(std::string_view utf8);
  HeadlessBackend& press(Key key);
  HeadlessBackend& enter() { return press(key_enter); }
  // Runs the action when the script comes to it: as the program waits for the key after it
  // (the operator mending a printer before pressing a key, say).
  HeadlessBackend& then(std::function<void()> action);
  bool script_done() const { return script_.empty(); }
  // Called with the screen shown as each wait for a key begins: what the operator answers.
  HeadlessBackend& on_key_wait(std::function<void(const Screen&)> shown) {
    on_key_wait_ = std::move(shown);
    return *this;
  }

  void present(const Screen& screen) override;
  std::optional<Key> wait_key(std::optional<SteadyTime> deadline) override;
  std::optional<Key> wait_key_while_pausing(SteadyTime deadline) override;
  void beep() override { ++beeps_; }
  SteadyTime now() override { return now_; }

  int beeps() const { return beeps_; }
  // Every distinct screen presented so far, oldest first (the last alone, with ScreenHistory::last).
  const std::vector<Screen>& screens() const { return screens_; }
  bool ever_showed(const std::function<bool(const Screen&)>& seen) const;
  // True when some presented screen had the text at the row and column.
  bool ever_showed(int row, int column, std::string_view text) const;

 private:
  void advance_to(SteadyTime t);

  // Keys, 4 bytes each however long the script; an action's place in it is marked by action_step.
  std::deque<Key> script_;
  std::deque<std::function<void()>> actions_;
  ScreenHistory history_;
  std::vector<Screen> screens_;
  std::function<void(const Screen&)> on_key_wait_;
  SteadyTime now_{};
  int beeps_ = 0;
};

}  // namespace zq
