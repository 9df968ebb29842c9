#include "dialogue/device_error.h"

#include <gtest/gtest.h>

#include "dialogue/placed_text.h"
#include "launcher/programs.h"
#include "meteo/meteo_program.h"
#include "record/program_id.h"
#include "testing/harness.h"

namespace zq {
namespace {

using testing::Harness;

struct ErrorCase {
  ProgramId program;
  ErrorNumber number;
  std::vector<PlacedText> lines;
  bool ends_program;
};

const PlacedText restart{22, 23, "R E S T A R T  P R O G R A M"};
const PlacedText not_found{16, 24, "F I L E  N O T  F O U N D"};
const PlacedText unrecoverable_1{18, 22, "U N R E C O V E R A B L E  E R R O R"};
const PlacedText unrecoverable_2{22, 19, "O B T A I N  N E W  P R O G R A M  D I S K."};

TEST(DeviceErrorScreens, TextsAndWhatFollowsTheKey) {
  using P = ProgramId;
  const std::vector<ErrorCase> cases = {
      {P::projection,
       ErrorNumber::out_of_paper,
       {{18, 2, "T U R N  O N  P R I N T E R  O R  R E S T A R T  P R O G R A M  &  S E L E C T"},
        {20, 22, "N O  P R I N T E R  O P T I O N"},
        {22, 10, "ONCE YOU TURN THE PRINTER ON, PRESS ANY KEY TO CONTINUE."}},
       false},
      {P::meteo,
       ErrorNumber::device_timeout,
       {{20, 24, "C H E C K  P R I N T E R"},
        {22, 15, "T H E N  P R E S S  A N Y  K E Y  T O  C O N T I N U E."}},
       false},
      {P::track,
       ErrorNumber::disk_not_ready,
       {{18, 24, "D I S K  N O T  R E A D Y"},
        {20, 2, "C H E C K  D I S C,  T H E N  P R E S S  A N Y  K E Y  T O  C O N T I N U E."}},
       false},
      {P::start, ErrorNumber::file_not_found, {not_found, unrecoverable_1, unrecoverable_2}, false},
      {P::projection, ErrorNumber::file_not_found, {not_found}, false},
      {P::projection, ErrorNumber::division_by_zero, {restart}, true},
      {P::field, ErrorNumber::out_of_data, {restart}, true},
      {P::meteo, ErrorNumber::division_by_zero, {unrecoverable_1, unrecoverable_2}, false},
      {P::crosswind, ErrorNumber::out_of_memory, {unrecoverable_1, unrecoverable_2}, true},
      {P::meteo, ErrorNumber::duplicate_definition, {restart}, true},
      {P::start, ErrorNumber::device_fault, {unrecoverable_1, unrecoverable_2}, false},
      {P::guide, ErrorNumber::duplicate_definition, {{18, 23, "R E S T A R T   P R O G R A M"}}, true},
      {P::guide, ErrorNumber::device_timeout, {{18, 23, "C H E C K   P R I N T E R"}}, false},
      {P::guide,
       ErrorNumber::file_not_found,
       {{16, 23, "F I L E   N O T   F O U N D"}, {18, 24, "C H E C K   D I S K"}},
       false},
      {P::guide, ErrorNumber::disk_not_ready, {{18, 23, "C H E C K   D I S K"}}, false},
      {P::guide,
       ErrorNumber::out_of_memory,
       {{18, 22, "U N R E C O V E R A B L E   E R R O R"},
        {20, 19, "O B T A I N   N E W   P R O G R A M   D I S K"}},
       true},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(std::string(program_name(c.program)) + " error " +
                 std::to_string(static_cast<int>(c.number)));
    Harness h;
    h.console.write_at(3, 3, "PAGE");
    // The screen as it stood while the handler waited for the key.
    Screen shown;
    h.keys.then([&] { shown = h.keys.screens().back(); }).press('x');
    ErrorHandler handler(h.console, error_policy_of(c.program));
    bool ended = false;
    try {
      handler.on_error(c.number);
    } catch (const ProgramEnded&) {
      ended = true;
    }
    EXPECT_EQ(ended, c.ends_program);
    int written_rows = 0;
    for (const PlacedText& line : c.lines) {
      EXPECT_EQ(shown.text_at(line.row, line.column, static_cast<int>(line.text.size())), line.text);
    }
    for (int row = 1; row <= 24; ++row)
      if (shown.row_text(row) != std::string(80, ' ')) ++written_rows;
    // The help program writes over its page; the others clear the screen first.
    EXPECT_EQ(written_rows, static_cast<int>(c.lines.size()) + (c.program == P::guide ? 1 : 0));
  }
}

TEST(DeviceErrorScreens, GuardRetriesUntilTheOperationSucceeds) {
  Harness h;
  h.keys.press(' ').press(' ');
  ErrorHandler handler(h.console, meteo::error_policy);
  int attempts = 0;
  handler.guard([&] {
    if (++attempts < 3) throw DeviceError{ErrorNumber::out_of_paper};
  });
  EXPECT_EQ(attempts, 3);
  EXPECT_TRUE(h.keys.script_done());
}

// The work goes on from the screen the error covered, in every program, the help program's page
// included: cells, colours, cursor and labels are back, and shown, before the failed step runs again.
TEST(DeviceErrorScreens, TheCoveredScreenComesBackBeforeTheRetry) {
  const ProgramId programs[] = {ProgramId::start, ProgramId::meteo,     ProgramId::projection,
                                ProgramId::field, ProgramId::crosswind, ProgramId::track,
                                ProgramId::guide};
  const ErrorNumber errors[] = {ErrorNumber::device_timeout, ErrorNumber::out_of_paper,
                                ErrorNumber::disk_not_ready, ErrorNumber::device_fault};
  for (ProgramId program : programs) {
    for (ErrorNumber error : errors) {
      SCOPED_TRACE(std::string(program_name(program)) + " error " + std::to_string(static_cast<int>(error)));
      Harness h;
      h.console.show_key_labels(true);
      h.console.set_key_label(3, "PRINT");
      h.console.set_colour(14, 1, 2);
      h.console.write_at(3, 3, "RELEASE POINT");
      h.console.set_colour(12);
      h.console.write_at(18, 40, "INFORMATION");
      h.console.move_to(7, 9);
      const Screen before = h.console.screen();
      h.keys.press(' ');
      ErrorHandler handler(h.console, error_policy_of(program));
      int attempts = 0;
      handler.guard([&] {
        if (++attempts == 1) throw DeviceError{error};
        EXPECT_EQ(h.console.screen(), before);
        EXPECT_EQ(h.keys.screens().back().cells, before.cells);
      });
      EXPECT_EQ(attempts, 2);
      EXPECT_FALSE(h.keys.screens().front().cells == before.cells);  // the error screen was shown
    }
  }
}

}  // namespace
}  // namespace zq
