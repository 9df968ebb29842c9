// Every program on the headless backend, fed random keys: the first byte chooses
// the program the run starts in, each further byte is a key (a character, a control
// key, a function key, another key, or the passing of a timer's deadline). The run
// follows its hand-overs until the keys run out or a bound on its steps is reached;
// no key may crash it or hang it, the screen never holds its cursor off the screen
// nor, at the end, a colour outside the palette, and the run as it stands at each
// hand-over is one the state file holds and reads back, and a resume would not refuse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <variant>

#include "dialogue/program.h"
#include "launcher/launcher.h"
#include "launcher/programs.h"
#include "launcher/record_check.h"
#include "launcher/state_file.h"
#include "log/assessment_log.h"
#include "platform/printer/printer_device.h"
#include "platform/sound/silent_output.h"
#include "screen/backend.h"

namespace {

using namespace zq;

void require(bool holds) {
  if (!holds) std::abort();
}

// The run has had all its keys, or all the steps it is allowed.
struct Spent {};

Key key_from_byte(uint8_t byte) {
  if (byte == 0) return key_tick;
  if (byte == 127) return key_backspace;
  if (byte >= 0xF1 && byte <= 0xFA) return function_key(byte - 0xF0);
  if (byte == 0xFB) return key_other;
  return byte;
}

// Keys from the fuzzer's bytes; time is the backend's own, as in the program tests, and
// screens are checked as they come but not kept (an animation shows thousands).
class RandomKeys : public Backend {
 public:
  RandomKeys(const uint8_t* keys, std::size_t size) : keys_(keys), size_(size) {}

  void present(const Screen& screen) override {
    require(screen.cursor_row >= 1 && screen.cursor_row <= screen_rows);
    require(screen.cursor_column >= 1 && screen.cursor_column <= screen_columns + 1);
    step();
  }
  std::optional<Key> wait_key(std::optional<SteadyTime> deadline) override {
    step();
    for (;;) {
      if (next_ == size_) throw Spent{};
      const Key key = key_from_byte(keys_[next_++]);
      if (key != key_tick) return key;
      if (deadline) {
        now_ = std::max(now_, *deadline);
        return std::nullopt;
      }
    }
  }
  std::optional<Key> wait_key_while_pausing(SteadyTime deadline) override {
    step();
    now_ = std::max(now_, deadline);
    return std::nullopt;
  }
  void beep() override {}
  SteadyTime now() override { return now_; }

 private:
  void step() {
    if (++steps_ > max_steps) throw Spent{};
  }
  static constexpr long max_steps = 20000;

  const uint8_t* keys_;
  std::size_t size_;
  std::size_t next_ = 0;
  long steps_ = 0;
  SteadyTime now_{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const ProgramId first = all_programs[data[0] % std::size(all_programs)];
  RandomKeys keys(data + 1, size - 1);
  Console console(keys, Timing{1.0});
  SharedRecord record = record_for_first_start(first, "/nonexistent");
  PrinterDevice printer("/dev/null");
  RunClock clock(0, [] { return std::time_t{771689700}; });
  SilentSound sound;
  AssessmentLog assessments("/dev/null");
  Context context{record, console, printer, clock, sound, program_installed, assessments};
  try {
    run_programs(context, first, [&](ProgramId program) {
      const SavedRun run{
          .record = record, .console = console.state(), .program = std::string(program_name(program))};
      const std::string saved = state_format::encode(run);  // throws for a run it could not read back
      auto loaded = state_format::decode(saved);
      require(std::holds_alternative<SavedRun>(loaded));
      require(state_format::encode(std::get<SavedRun>(loaded)) == saved);
      require(!implausible_value(run));
    });
  } catch (const Spent&) {
  }
  for (const auto& row : console.screen().cells)
    for (const Cell& cell : row) require(cell.foreground <= 15 && cell.background <= 7);
  return 0;
}
