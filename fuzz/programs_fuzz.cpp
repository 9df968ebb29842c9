// Every program on the headless console fed any keys: the first byte chooses where the
// run starts, each further byte is a key (a few stand for the function keys, a tick of
// the timer and a key the system does not use). The run goes from program to program
// until the keys run out or the run ends; no crash, no hang, no sanitizer finding, the
// screen never holds a colour outside the palette, and the record holds nothing a resume
// would refuse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "frame/assessment_log.h"
#include "frame/clock.h"
#include "frame/console.h"
#include "frame/platform/headless.h"
#include "frame/platform/silent_output.h"
#include "frame/printer.h"
#include "frame/program.h"
#include "launcher/launcher.h"
#include "launcher/record_check.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

zq::Key key_of(uint8_t byte) {
  if (byte >= 0xF0 && byte <= 0xF9) return zq::function_key(byte - 0xF0 + 1);
  if (byte == 0xFA) return zq::key_tick;
  if (byte == 0xFB) return zq::key_other;
  if (byte == '\n') return zq::key_enter;
  return byte;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using namespace zq;
  HeadlessBackend keys;
  for (std::size_t i = 1; i < size; ++i) keys.press(key_of(data[i]));
  Console console(keys, Timing{0.0});
  SharedRecord record = record_for_first_start(all_programs[data[0] % std::size(all_programs)], "/nonexistent");
  Printer printer("/dev/null");
  RunClock clock(0, [] { return std::time_t{771683700}; });
  SilentSound sound;
  AssessmentLog assessments("/dev/null");
  Context context{record, console, printer, clock, sound, [](ProgramId) { return true; }, assessments};
  try {
    run_programs(context, all_programs[data[0] % std::size(all_programs)], [](ProgramId) {});
  } catch (const ScriptExhausted&) {
  } catch (const ProgramEnded&) {
  }
  for (const auto& row : console.screen().cells)
    for (const Cell& cell : row) require(cell.foreground <= 15 && cell.background <= 7);
  require(!implausible_value(record));
  return 0;
}
