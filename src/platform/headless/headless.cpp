#include "platform/headless/headless.h"

#include "text/cp437.h"

namespace zq {

namespace {

// Not a key: the script's next action runs here.
constexpr Key action_step = -1;

}  // namespace

HeadlessBackend& HeadlessBackend::type(std::string_view utf8) {
  for (char c : utf8_to_cp437(utf8)) script_.push_back(static_cast<uint8_t>(c));
  return *this;
}

HeadlessBackend& HeadlessBackend::press(Key key) {
  script_.push_back(key);
  return *this;
}

HeadlessBackend& HeadlessBackend::then(std::function<void()> action) {
  script_.push_back(action_step);
  actions_.push_back(std::move(action));
  return *this;
}

void HeadlessBackend::present(const Screen& screen) {
  if (!screens_.empty() && screens_.back() == screen) return;
  if (history_ == ScreenHistory::last && !screens_.empty())
    screens_.back() = screen;
  else
    screens_.push_back(screen);
}

void HeadlessBackend::advance_to(SteadyTime t) {
  // A deadline already past leaves the clock where it is.
  if (t > now_) now_ = t;
}

std::optional<Key> HeadlessBackend::wait_key(std::optional<SteadyTime> deadline) {
  if (on_key_wait_ && !screens_.empty()) on_key_wait_(screens_.back());
  for (;;) {
    if (script_.empty()) throw ScriptExhausted();
    const Key key = script_.front();
    script_.pop_front();
    if (key == action_step) {
      const std::function<void()> action = std::move(actions_.front());
      actions_.pop_front();
      action();
      continue;
    }
    if (key != key_tick) return key;
    if (deadline) {
      advance_to(*deadline);
      return std::nullopt;
    }
    // A tick with no deadline to pass has nothing to do.
  }
}

// Leaves the script alone: keys due next wait until the pause is over.
std::optional<Key> HeadlessBackend::wait_key_while_pausing(SteadyTime deadline) {
  advance_to(deadline);
  return std::nullopt;
}

bool HeadlessBackend::ever_showed(const std::function<bool(const Screen&)>& seen) const {
  for (const Screen& s : screens_)
    if (seen(s)) return true;
  return false;
}

bool HeadlessBackend::ever_showed(int row, int column, std::string_view text) const {
  return ever_showed([&](const Screen& s) { return s.text_under(row, column, text) == text; });
}

}  // namespace zq
