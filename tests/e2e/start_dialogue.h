#pragma once
// The start-up program's first screens as the end-to-end tests walk through them.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "pty_session.h"
#include "walks.h"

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

// Answers one question; fails at once, naming the prompt, when it does not come.
[[nodiscard]] inline ::testing::AssertionResult answer(PtySession& session, std::string_view prompt,
                                                       std::string_view keys) {
  if (!session.wait_for_text(prompt))
    return ::testing::AssertionFailure() << "waiting for \"" << prompt << "\"\n" << session.screen_dump();
  session.send(keys);
  return ::testing::AssertionSuccess();
}

// Answers the steps in order; fails at the first prompt that does not come.
[[nodiscard]] inline ::testing::AssertionResult walk(PtySession& session, const std::vector<Step>& steps) {
  for (const Step& step : steps)
    if (auto answered = answer(session, step.prompt, step.keys); !answered) return answered;
  return ::testing::AssertionSuccess();
}

// Up to the title screen, which stays.
[[nodiscard]] inline ::testing::AssertionResult go_to_title(PtySession& session,
                                                            std::string_view monitor = "2",
                                                            std::string_view printer = "n") {
  if (auto walked = walk(session, start_up_steps(monitor, printer)); !walked) return walked;
  if (!session.wait_for_text("Press any key to continue."))
    return ::testing::AssertionFailure() << "waiting for the title\n" << session.screen_dump();
  return ::testing::AssertionSuccess();
}

// From start-up to the dose projection's method menu.
[[nodiscard]] inline ::testing::AssertionResult go_to_method_menu(PtySession& session,
                                                                  std::string_view monitor = "2",
                                                                  std::string_view printer = "n") {
  return walk(session, method_menu_steps(monitor, printer));
}

}  // namespace zq::e2e
