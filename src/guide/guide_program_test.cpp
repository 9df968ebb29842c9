/*
 * Runs the help program on scripted keys and checks what it leaves behind: how the run ended,
 * which program comes next, the record, the beeps, the tones and the screens. A test that runs the
 * program fills the record through called_from() and queues its whole key script before h.run(),
 * and looks at the harness afterwards. A script normally closes with a space at the menu, because
 * that is what brings the hand-over.
 */
#include "guide/guide_program.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "record/flags.h"
#include "testing/harness.h"

namespace zq::guide {
namespace {

using testing::Ending;
using testing::Harness;

// Fills in the record as a calling program would leave it. The return flag starts as "N", so a "Y"
// after the run proves that leave_help() set it.
void called_from(Harness& h, std::string caller, std::string arrangement = "3") {
  h.record.caller_module = std::move(caller);
  h.record.disk_arrangement = std::move(arrangement);
  h.record.help_return_flag = "N";
  h.record.monitor_flag = "GOOD";
}

std::string lines_of(int n) {
  std::string r;
  // The line character takes several bytes in UTF-8, so std::string(n, c) cannot repeat it and it
  // is appended as a string.
  for (int i = 0; i < n; ++i) r += "─";
  return r;
}

bool menu_on(const Screen& s) {
  return s.text_under(3, 23, "* * *   H E L P   M E N U   * * *") == "* * *   H E L P   M E N U   * * *";
}

// How often the menu's tune began: its first note is octave 5's C.
int menu_tunes(Harness& h) {
  const std::vector<Tone> heard = h.sound.heard();
  int n = 0;
  // A tune counts when a tone matches its first note and the tone 11 places later matches its
  // twelfth and last. Two tunes back to back give 24 tones, so i runs from 0 to 12 and matches at
  // 0 and 12. Writing i + 11 < size() also keeps a list of fewer than 12 tones from wrapping below
  // zero.
  for (std::size_t i = 0; i + 11 < heard.size(); ++i)
    n += std::abs(heard[i].frequency_hz - note_frequency(61)) < 0.01f &&
         std::abs(heard[i + 11].frequency_hz - note_frequency(72)) < 0.01f;
  return n;
}

TEST(GuideProgram, TheMenuWithItsTuneAndTheSpaceBarBackToTheCaller) {
  Harness h;
  called_from(h, "ZQMETEO");
  h.keys.press(' ');
  const auto outcome = h.run<GuideProgram>();
  EXPECT_EQ(outcome.ending, Ending::hand_over);
  EXPECT_EQ(outcome.next, ProgramId::meteo);
  EXPECT_EQ(h.record.help_return_flag, "Y");

  const Screen& menu = h.keys.screens().back();
  EXPECT_TRUE(menu_on(menu));
  // The frame spans columns 1 to 78: two corners and 76 line characters. The two blanks fill the
  // row up to column 80.
  EXPECT_EQ(menu.row_text(1), "┌" + lines_of(76) + "┐  ");
  EXPECT_EQ(menu.text_under(12, 1, "│"), "│");
  EXPECT_EQ(menu.text_under(22, 78, "│"), "│");
  EXPECT_EQ(menu.text_under(4, 15, std::string(52, '-')), std::string(52, '-'));
  EXPECT_EQ(menu.text_under(20, 15, std::string(52, '-')), std::string(52, '-'));
  const std::pair<int, std::string_view> lines[] = {
      {6, "1.  When Can A Chemical Plant Accident Occur?"},
      {8, "2.  Understanding Meteorology?"},
      {10, "3.  What Is A Release Source Term?"},
      {12, "4.  How Does Plume Dispersion Occur?"},
      {14, "5.  Why Is Hazardous Chemical Exposure Important?"},
      {16, "6.  Is Plume Location Or Off-centerline Data Useful?"},
      {18, "7.  Would You Like To View An Accident Sequence?"},
      {21, "        Selection (1, 2, 3, 4, 5, 6, or 7) ?"},
  };
  for (const auto& [row, text] : lines) EXPECT_EQ(menu.text_under(row, 15, text), text);
  // The note sits on the frame's bottom line.
  const std::string bottom =
      "└" + lines_of(9) + "(NOTE:  Press the Space Bar to return to the main program.)" + lines_of(8) + "┘";
  // The corner and 9 line characters fill columns 1 to 10, the 59 characters of the note columns
  // 11 to 69, and 8 more line characters and the corner end at column 78.
  EXPECT_EQ(menu.text_under(23, 1, bottom), bottom);

  const std::vector<Tone> heard = h.sound.heard();
  // ASSERT rather than EXPECT, because heard[11] below must exist.
  ASSERT_EQ(heard.size(), 12u);
  EXPECT_NEAR(heard[0].frequency_hz, 2093.0f, 0.1f);
  EXPECT_NEAR(heard[11].frequency_hz, 3951.1f, 0.1f);
}

TEST(GuideProgram, KeysTypedBeforeTheMenuAreDiscarded) {
  Harness h;
  called_from(h, "ZQPROJ");
  ConsoleState typed = h.console.state();
  // Both keys are valid menu choices, so either one would open a topic if it survived until the
  // menu reads its key.
  typed.typed_ahead = {'1', '7'};
  h.console.restore(typed);
  h.keys.press(' ');
  const auto outcome = h.run<GuideProgram>();
  EXPECT_EQ(outcome.next, ProgramId::projection);
  EXPECT_EQ(h.keys.screens().size(), 1u);  // the menu only
}

TEST(GuideProgram, AWrongKeyIsRefusedBelowTheMenuWithoutRedrawingIt) {
  Harness h;
  called_from(h, "ZQMETEO");
  // Five keys the menu has no use for, hence five beeps: 8, 0, x, F1 and Enter. The space then
  // ends the run.
  h.keys.type("80x").press(key_f1).press(key_enter).press(' ');
  EXPECT_EQ(h.run<GuideProgram>().ending, Ending::hand_over);
  EXPECT_EQ(h.keys.beeps(), 5);
  // Searches all the screens, since the message has been blanked again by the end of the run, as
  // the next check shows.
  EXPECT_TRUE(h.keys.ever_showed(22, 24, "INCORRECT INPUT, TRY AGAIN"));
  EXPECT_EQ(h.text_at(22, 24, 28), std::string(28, ' '));
  // show_menu() plays the tune each time it draws, so a single tune means the menu was drawn once.
  EXPECT_EQ(menu_tunes(h), 1);
  for (const Screen& s : h.keys.screens()) EXPECT_TRUE(menu_on(s));
}

TEST(GuideProgram, EveryTopicPagesThroughItsHeadingsAndPromptsBackToTheMenu) {
  for (const Topic& topic : topics()) {
    SCOPED_TRACE(::testing::Message() << "topic " << static_cast<char>(topic.digit));
    Harness h;
    called_from(h, "ZQMETEO");
    h.keys.press(topic.digit);
    // One key for each page: topic 1 with its three pages gets '1', three times 'x' and then the
    // space. With one key too few, the space would turn the last page instead of leaving the menu.
    for (std::size_t i = 0; i < topic.pages.size(); ++i) h.keys.press('x');  // any key turns the page
    h.keys.press(' ');
    EXPECT_EQ(h.run<GuideProgram>().ending, Ending::hand_over);  // the space bar came at the menu again
    // A page key too many would reach the menu as a wrong choice and beep.
    EXPECT_EQ(h.keys.beeps(), 0);
    // Once for the first menu and once for the menu after the last page.
    EXPECT_EQ(menu_tunes(h), 2);

    std::vector<Screen> pages;
    for (const Screen& s : h.keys.screens())
      if (!menu_on(s)) pages.push_back(s);
    // Stops here on a mismatch, because the loop below uses the same index for pages and
    // topic.pages.
    ASSERT_EQ(pages.size(), topic.pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const Heading& heading = p == 0 ? topic.first_heading : topic.later_heading;
      const bool last = p + 1 == pages.size();
      const Screen& s = pages[p];
      EXPECT_EQ(s.text_under(3, heading.column, heading.text), heading.text);
      // Left of the heading stand only the frame's side and blanks: for column 19 that is one bar
      // and 17 blanks, 18 places in all.
      EXPECT_EQ(s.text_at(3, 1, heading.column - 1), "│" + std::string(heading.column - 2, ' '));
      EXPECT_EQ(s.text_under(4, heading.column, std::string(heading.text.size(), '-')),
                std::string(heading.text.size(), '-') + "");
      // The place just after the rule must be blank, which proves the rule is no longer than the
      // heading.
      EXPECT_EQ(s.text_at(4, heading.column + static_cast<int>(heading.text.size()), 1), " ");
      const std::string_view prompt = last ? return_prompt : continue_prompt;
      const int column = last ? return_prompt_column : topic.continue_prompt_column;
      EXPECT_EQ(s.text_under(21, column, prompt), prompt);
      EXPECT_EQ(s.text_under(1, 1, "┌"), "┌");
      EXPECT_EQ(s.text_under(23, 78, "┘"), "┘");
      const BodyLine first = lay_out(topic.pages[p]).front();
      EXPECT_EQ(s.text_under(first.row, first.column, first.text), first.text);
    }
  }
}

TEST(GuideProgram, ThePromptsOfTopicOne) {
  const Topic& one = topics()[0];
  EXPECT_EQ(one.pages.size(), 3u);
  EXPECT_EQ(one.continue_prompt_column, 23);
  const std::pair<char, std::size_t> page_counts[] = {{'1', 3}, {'2', 2}, {'3', 2},
                                                      {'4', 2}, {'5', 3}, {'6', 3}};
  for (auto [digit, count] : page_counts) EXPECT_EQ(topic_of_key(digit)->pages.size(), count) << digit;
  // Key 7 is on the menu but has no entry among the topics, so run() has to test for
  // demonstration_key before it looks a topic up.
  EXPECT_EQ(topic_of_key('7'), nullptr);
  EXPECT_EQ(topic_of_key('0'), nullptr);
}

// The return by the caller's name under each disk arrangement.
TEST(GuideProgram, ReturnsToEachCallerUnderEachArrangement) {
  struct Case {
    std::string caller;
    std::string arrangement;
    ProgramId next;
    bool swap_prompt;
  };
  using P = ProgramId;
  // Under arrangement 1 the way back to the projection, crosswind and track programs asks for a
  // disk change; the start and meteorology programs need none. The caller's name must match
  // exactly: "ZQMETEO" finds its program, while "zqmeteo" falls back to the start.
  const Case cases[] = {
      {"ZQSTART", "1", P::start, false},
      {"ZQMETEO", "1", P::meteo, false},
      {"ZQPROJ", "1", P::projection, true},
      {"ZQCROSS", "1", P::crosswind, true},
      {"ZQTRACK", "1", P::track, true},
      {"ZQSTART", "2", P::start, false},
      {"ZQMETEO", "2", P::meteo, false},
      {"ZQPROJ", "2", P::projection, false},
      {"ZQCROSS", "2", P::crosswind, false},
      {"ZQTRACK", "2", P::track, false},
      {"ZQSTART", "3", P::start, false},
      {"ZQMETEO", "3", P::meteo, false},
      {"ZQPROJ", "3", P::projection, false},
      {"ZQCROSS", "3", P::crosswind, false},
      {"ZQTRACK", "3", P::track, false},
      // A name no program with the help key leaves (a damaged record): the run starts again.
      {"", "1", P::start, false},
      {"ZQFIELD", "2", P::start, false},
      {"ZQGUIDE", "3", P::start, false},
      {"zqmeteo", "3", P::start, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller + " arrangement " + c.arrangement);
    Harness h;
    called_from(h, c.caller, c.arrangement);
    h.keys.press(' ');
    // The 'n' is refused with the one beep expected below, and the space then answers the prompt.
    if (c.swap_prompt) h.keys.press('n').press(' ');  // only the space bar goes on
    const auto outcome = h.run<GuideProgram>();
    EXPECT_EQ(outcome.ending, Ending::hand_over);
    EXPECT_EQ(outcome.next, c.next);
    EXPECT_EQ(h.record.help_return_flag, "Y");
    EXPECT_EQ(h.keys.ever_showed(6, 20, "Remove Disk 1 and insert Disk 2."), c.swap_prompt);
    EXPECT_EQ(h.keys.beeps(), c.swap_prompt ? 1 : 0);
    if (c.swap_prompt) {
      EXPECT_TRUE(h.keys.ever_showed(8, 20, "Press the Space Bar when you're ready to go on."));
    }
  }
}

TEST(GuideProgram, AMissingCallerShowsTheHelpErrorLinesOverTheMenu) {
  Harness h;
  called_from(h, "ZQCROSS", "2");
  // With the caller's program gone the hand-over fails. The space causes the error, 'k' answers
  // it, and the next attempt finds no key left in the script.
  h.installed.erase(ProgramId::crosswind);
  h.keys.press(' ').press('k');
  EXPECT_EQ(h.run<GuideProgram>().ending, Ending::script_ran_out);  // tried again after the key
  EXPECT_TRUE(h.keys.ever_showed(16, 23, "F I L E   N O T   F O U N D"));
  EXPECT_TRUE(h.keys.ever_showed(18, 24, "C H E C K   D I S K"));
  // This rests on texts_over_the_page in the program's error policy.
  EXPECT_TRUE(menu_on(h.keys.screens().back()));  // written over the menu, not on a cleared screen
}

}  // namespace
}  // namespace zq::guide
