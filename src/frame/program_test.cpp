#include "frame/program.h"

#include <gtest/gtest.h>

#include "testing/harness.h"

namespace zq {
namespace {

using testing::Ending;
using testing::Harness;

// A program that sets up the help key and a timer and then waits.
class WaitingProgram : public Program {
 public:
  explicit WaitingProgram(Context& c) : Program(c, ProgramId::track) {}
  [[noreturn]] void run() override {
    install_help_key();
    console.start_timer(5.0, [this] { console.write_at(1, 1, "TICK"); });
    for (;;) console.read_key();
  }
};

// The next program runs on the same console: F1 and the timer must not call the ended one.
TEST(Program, ItsTrapsAndTimerEndWithIt) {
  Harness h;
  h.keys.press(key_tick);
  EXPECT_EQ(h.run<WaitingProgram>().ending, Ending::script_ran_out);
  EXPECT_EQ(h.text_at(1, 1, 4), "TICK");
  h.console.clear_screen();
  h.keys.press(key_tick).press(key_f1);
  EXPECT_EQ(h.console.read_key(), key_f1);
  EXPECT_EQ(h.text_at(1, 1, 4), "    ");
  EXPECT_EQ(h.record.caller_module, "");
}

}  // namespace
}  // namespace zq
