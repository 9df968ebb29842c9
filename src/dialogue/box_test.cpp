#include "dialogue/box.h"

#include <gtest/gtest.h>

#include "testing/harness.h"

namespace zq {
namespace {

using testing::Harness;

std::string repeated(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(Box, TheScreenFramesAndACornerlessBox) {
  for (const Box& frame : {standard_frame, tall_frame}) {
    Harness h;
    h.console.clear_screen();
    draw_box(h.console, frame);
    EXPECT_EQ(h.row(2), " ┌" + repeated("─", 75) + "┐  ");
    for (int row = 3; row < frame.bottom; ++row) {
      EXPECT_EQ(h.text_at(row, 1, 3), " │ ") << row;
      EXPECT_EQ(h.text_at(row, 78, 3), "│  ") << row;
    }
    EXPECT_EQ(h.text_at(frame.bottom, 1, 79), " └" + repeated("─", 75) + "┘ ");
    EXPECT_EQ(h.row(frame.bottom + 1), std::string(80, ' '));
  }
  Harness h;
  clear_and_frame(h.console);
  EXPECT_EQ(h.text_at(21, 2, 1), "└");
  EXPECT_EQ(h.text_at(20, 78, 1), "│");

  // Plain characters without corners: the lines cover the inside only.
  Harness plain;
  draw_box(plain.console, {15, 2, 18, 76}, {"", "", "", "", "-", "|"});
  EXPECT_EQ(plain.text_at(15, 2, 76), " " + std::string(73, '-') + "  ");
  EXPECT_EQ(plain.text_at(16, 2, 1), "|");
  EXPECT_EQ(plain.text_at(17, 76, 1), "|");
  EXPECT_EQ(plain.text_at(18, 3, 73), std::string(73, '-'));
}

}  // namespace

TEST(Box, FrameOfTheQuestionScreens) {
  Harness h;
  clear_and_frame(h.console);
  EXPECT_EQ(h.text_at(2, 1, 3), " ┌─");
  EXPECT_EQ(h.text_at(2, 77, 2), "─┐");
  EXPECT_EQ(h.text_at(3, 2, 1), "│");
  EXPECT_EQ(h.text_at(20, 78, 1), "│");
  EXPECT_EQ(h.text_at(21, 2, 2), "└─");
  EXPECT_EQ(h.text_at(21, 78, 1), "┘");
  EXPECT_EQ(h.text_at(22, 2, 1), " ");
}

}  // namespace zq
