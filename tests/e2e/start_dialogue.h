#pragma once
// The start-up program's first screens as the end-to-end tests walk through them.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "pty_session.h"

namespace zq::e2e {

inline const std::string zqstart = ZQ_BIN_DIR "/zqstart";

// The ANSI palette index the terminal shows for a PC colour 0..7.
inline constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
inline constexpr int pc_black = 0, pc_blue = 1, pc_green = 2, pc_cyan = 3, pc_red = 4, pc_brown = 6,
                     pc_white = 7;

inline const std::vector<std::string> welcome_box = {
    "┌──────────────────────────────────────┐", "│    >>>>>   W E L C O M E   <<<<<     │",
    "│ This scientific applications program │", "│ was developed from standard chemical │",
    "│ plant procedures.  If used properly, │", "│ valid representations can be created.│",
    "└──────────────────────────────────────┘",
};

// Where the 80 x 25 screen sits on the terminal: centred when the terminal is larger.
struct Origin {
  int row = 0;
  int column = 0;
};
inline Origin origin_of(TerminalSize size) { return {(size.rows - 25) / 2, (size.columns - 80) / 2}; }

// Answers one question: waits for its text, then sends the key.
inline void answer(PtySession& session, std::string_view prompt, std::string_view keys) {
  ASSERT_TRUE(session.wait_for_text(prompt)) << "waiting for \"" << prompt << "\"\n" << session.screen_dump();
  session.send(keys);
}

// Welcome, date accepted, notes, the monitor ("1" monochrome, "2" colour), the printer
// ("y" connected, "n" none), inputs box: the title screen.
inline void go_to_title(PtySession& session, std::string_view monitor = "2", std::string_view printer = "n") {
  answer(session, "***  PRESS SPACE BAR TO CONTINUE  ***", " ");
  answer(session, "Are these correct? (Y/N)", "y");
  answer(session, "***  PRESS SPACE BAR TO CONTINUE.  ***", " ");
  answer(session, "CHOICE ?", monitor);
  answer(session, "CHOICE (Y/N) ?", printer);
  answer(session, "*** PRESS SPACE BAR TO CONTINUE. ***", " ");
  ASSERT_TRUE(session.wait_for_text("Press any key to continue.")) << session.screen_dump();
}

// From start-up through the default meteorology, confirmed, to the dose projection's method menu.
inline void go_to_method_menu(PtySession& session, std::string_view monitor = "2",
                              std::string_view printer = "n") {
  go_to_title(session, monitor, printer);
  session.send(" ");
  answer(session, "THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT.", " ");
  answer(session, "** DEFAULT VALUES **", "y");
  answer(session, "THIS SECTION ALLOWS YOU TO SELECT", " ");
}

}  // namespace zq::e2e
