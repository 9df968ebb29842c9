/*
 * Checks the acceptance of typed dates and runs the whole start-up program against a harness with
 * scripted keys. Each dialogue test queues its keys first and then calls run(); when the keys are
 * used up the run ends, so the last screen is the one that was waiting for a key. Final contents
 * are read from the harness, while ever_showed() also finds texts that were since overwritten or
 * blanked. Record, clock and outcome show what the dialogue left for the next program.
 */
#include "start/start_program.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "dialogue/placed_text.h"
#include "start/date_entry.h"
#include "testing/harness.h"

namespace zq::start {
namespace {

using testing::Ending;
using testing::Harness;

TEST(DateEntry, TheFivePositionTests) {
  // Two characters compare below "A" when the first one does: "9A" passes, "A4" does not.
  // "1/15/94" fails since position 6 is "9", and "01/1" since position 6 is empty. In "1é/15/94"
  // the é has to count as one character, or the separators would sit one place later.
  const std::pair<std::string_view, bool> cases[] = {
      {"01/15/94", true},
      {"01-15-94", true},
      {"01/15-94", true},
      {"01-15/94", true},
      {"12/31/1999", true},
      {"1/15/94", false},
      {"AB/CD/EF", false},
      {"01.15.94", false},
      {"01/15/A4", false},
      {"", false},
      {"01/1", false},
      {"A1/15/94", false},
      {"01/A5/94", false},
      // Only the five positions are looked at: digits and blanks sort before "A".
      {"01/15/9A", true},
      {"  /  /  ", true},
      // Positions count characters, not the bytes of their UTF-8 form.
      {"1é/15/94", true},
      {"01/15/4é", true}};
  for (auto [date, accepted] : cases) EXPECT_EQ(date_text_accepted(date), accepted) << date;
}

// The dialogue up to the title screen, answering as a typical operator does.
struct Dialogue {
  // The y accepts the clock as it stands, so the script skips the date and time entry.
  std::string date_answer = "y";
  Key monitor = '2';
  Key printer = 'n';
};

// The three spaces pass the welcome, the notes and the inputs box. The script ends there, so the
// run stops at the title prompt unless the test adds a key for it.
void script(Harness& h, const Dialogue& d) {
  h.keys.press(' ').type(d.date_answer).press(' ').press(d.monitor).press(d.printer).press(' ');
}

TEST(StartProgram, WelcomeBoxThenTheDateAndTime) {
  Harness h;
  h.keys.press(' ');
  EXPECT_EQ(h.run<StartProgram>().ending, Ending::script_ran_out);
  EXPECT_TRUE(h.keys.ever_showed(2, 1, "│    >>>>>   W E L C O M E   <<<<<     │"));
  EXPECT_TRUE(h.keys.ever_showed(8, 1, "***  PRESS SPACE BAR TO CONTINUE  ***"));
  // The one key has ended the welcome wait, so its prompt is blank again while the box is still
  // up.
  EXPECT_EQ(h.text_at(8, 1, 37), std::string(37, ' '));
  EXPECT_EQ(h.row(9).substr(0, 37), "     The current date is:  06-15-1994");
  EXPECT_EQ(h.row(11).substr(0, 35), "     The current time is:  14:15:00");
  EXPECT_EQ(h.row(13).substr(0, 29), "     Are these correct? (Y/N)");
  EXPECT_EQ(h.cell(9, 6).foreground, 3);
  EXPECT_TRUE(h.console.screen().key_labels_on);
  EXPECT_EQ(h.text_at(25, 1, 7), "1HELP  ");
}

TEST(StartProgram, AWrongConfirmationKeyBeepsAndAsksAgain) {
  Harness h;
  h.keys.press(' ').type("x");
  h.run<StartProgram>();
  EXPECT_EQ(h.keys.beeps(), 1);
  EXPECT_TRUE(h.keys.ever_showed(20, 45, "INCORRECT INPUT, TRY AGAIN"));
  EXPECT_EQ(h.text_at(20, 45, 28), std::string(28, ' '));
}

TEST(StartProgram, ARefusedDateShowsTheHintAndIsAskedAgain) {
  Harness h;
  // Seven characters put the "9" at position 6, where a separator is needed; no second date
  // follows, so the run ends at the repeated prompt.
  h.keys.press(' ').type("n").type("1/15/94").enter();
  h.run<StartProgram>();
  EXPECT_TRUE(h.keys.ever_showed(14, 5, "INCORRECT ENTRY, TRY AGAIN"));
  EXPECT_TRUE(h.keys.ever_showed(11, 1, "     Please enter 01/01/01. "));
  EXPECT_EQ(h.row(9).substr(0, 30), "     What is the current date?");
  EXPECT_EQ(h.row(11).substr(0, 28), "     Please enter mo/da/yr. ");
  EXPECT_EQ(h.row(12).substr(0, 18), "     Date:        ");
  EXPECT_EQ(h.row(14), std::string(80, ' '));
}

TEST(StartProgram, TheTypedDateAndTimeBecomeTheClock) {
  Harness h;
  h.keys.press(' ').type("n").type("01-15-94").enter().type("2:05").enter();
  h.run<StartProgram>();
  EXPECT_TRUE(h.keys.ever_showed(13, 1, " What is the current facility time?  (military hours)"));
  EXPECT_TRUE(h.keys.ever_showed(14, 1, " (Example:  2:15 if AM, 14:15 if PM.)"));
  EXPECT_TRUE(h.keys.ever_showed(16, 1, " Time: 2:05"));
  EXPECT_EQ(h.clock.date_text(), "01-15-1994");
  EXPECT_EQ(h.clock.time_text().substr(0, 5), "02:05");
  EXPECT_EQ(h.row(8).substr(0, 30), "       01-15-1994     02:05:00");
  EXPECT_EQ(h.text_at(3, 41, 38), "│         OPERATIONAL  NOTES         │");
}

TEST(StartProgram, ADateThatIsNoCalendarDateShowsTheErrorScreenThenTheDateAgain) {
  Harness h;
  // Both entries pass the position tests, and the clock refuses them: first for February 30, then
  // for hour 25 with a valid date. The space after each leaves the error screen.
  h.keys.press(' ').type("n").type("02/30/94").enter().type("10:00").enter().press(' ');
  h.keys.type("02/28/94").enter().type("25:00").enter().press(' ');
  h.run<StartProgram>();
  EXPECT_TRUE(h.keys.ever_showed(18, 22, "U N R E C O V E R A B L E  E R R O R"));
  EXPECT_EQ(h.row(9).substr(0, 30), "     What is the current date?");
  EXPECT_EQ(h.text_at(1, 1, 3), "┌──");
  // The second date was valid, so this also shows that a refused time keeps the date from being
  // set.
  EXPECT_EQ(h.clock.date_text(), "06-15-1994");
}

TEST(StartProgram, MonitorAndPrinterAnswersAreStored) {
  Harness h;
  h.record.monitor_flag = "GOOD";  // an earlier answer, before a return from help
  script(h, {.monitor = '1', .printer = 'Y'});
  h.keys.press('x');  // the title screen's key
  auto outcome = h.run<StartProgram>();
  EXPECT_EQ(outcome.ending, Ending::hand_over);
  EXPECT_EQ(outcome.next, ProgramId::meteo);
  EXPECT_EQ(h.record.monitor_flag, "");
  EXPECT_EQ(h.record.printer_flag, "");
  EXPECT_EQ(h.record.pass_flag, "1");
  EXPECT_EQ(h.record.help_return_flag, "N");
  EXPECT_EQ(h.record.disk_arrangement, "3");
  EXPECT_TRUE(h.keys.ever_showed(16, 5, "    CHOICE - Monochrome"));
  EXPECT_TRUE(h.keys.ever_showed(22, 1, "      Make sure the printer is on!"));
  // The monochrome title: the name inside its box line, the taller version box.
  EXPECT_EQ(h.text_at(5, 24, 40), "│             ` ZEPHRAX '              │");
  EXPECT_EQ(h.text_at(17, 3, 19), "**    │    4.0    │");
  EXPECT_EQ(h.cell(5, 38).background, 0);
}

TEST(StartProgram, WrongMonitorAndPrinterKeysAreRefused) {
  Harness h;
  // The monitor question refuses 3 and takes 2, then the printer question refuses the question
  // mark: two beeps.
  h.keys.press(' ').type("y").press(' ').type("3").type("2").type("?");
  h.run<StartProgram>();
  EXPECT_EQ(h.keys.beeps(), 2);
  // Both texts are looked for on one and the same screen: the question has to stay while the
  // refusal shows.
  EXPECT_TRUE(h.keys.ever_showed([](const Screen& s) {
    return s.text_at(20, 45, 26) == "INCORRECT INPUT, TRY AGAIN" &&
           s.text_at(16, 5, 18) == "          CHOICE ?";
  }));
  EXPECT_EQ(h.text_at(20, 8, 19), "     CHOICE (Y/N) ?");
  EXPECT_EQ(h.record.monitor_flag, "GOOD");
}

TEST(StartProgram, NoPrinterShowsTheInputsBoxAtOnce) {
  Harness h;
  // No key follows the printer answer, so the run ends at the inputs box, after its animation.
  h.keys.press(' ').type("y").press(' ').press('2').press('n');
  h.run<StartProgram>();
  EXPECT_EQ(h.record.printer_flag, "OK");
  EXPECT_EQ(h.text_at(20, 8, 20), "    CHOICE - No     ");
  EXPECT_EQ(h.text_at(23, 1, 3), " └─");
  EXPECT_EQ(h.text_at(16, 41, 38), "│    MAKE ALL INPUTS AS DIRECTED     │");
  EXPECT_EQ(h.text_at(17, 48, 1), " ");
  EXPECT_EQ(h.text_at(22, 42, 36), "*** PRESS SPACE BAR TO CONTINUE. ***");
  EXPECT_TRUE(h.keys.ever_showed(17, 48, "+"));
}

TEST(StartProgram, ColourTitleScreen) {
  Harness h;
  script(h, {});
  h.run<StartProgram>();
  const Screen& s = h.console.screen();
  EXPECT_EQ(s.background, 1);
  EXPECT_EQ(s.border, 2);
  EXPECT_EQ(h.text_at(1, 3, 77), std::string(77, '*'));
  EXPECT_EQ(h.cell(1, 3).foreground, 6);
  EXPECT_EQ(h.cell(1, 3).background, 1);
  EXPECT_EQ(h.text_at(5, 38, 11), "` ZEPHRAX '");
  EXPECT_EQ(h.cell(5, 38).foreground, 7);
  EXPECT_EQ(h.cell(5, 24).foreground, 4);
  EXPECT_EQ(h.cell(5, 63).foreground, 4);
  EXPECT_EQ(h.cell(7, 30).foreground, 4);
  EXPECT_EQ(h.text_at(16, 3, 19), "**    │    4.0    │");
  EXPECT_EQ(h.cell(16, 10).foreground, 6);
  EXPECT_EQ(h.text_at(23, 32, 26), "Press any key to continue.");
  EXPECT_EQ(h.cell(23, 32).foreground, 7);
  // The prompt is in colour 7, but the colour in force is brown again after it.
  EXPECT_EQ(s.foreground, 6);
}

TEST(StartProgram, F1HandsOverToHelpAsTheStartUpProgram) {
  // The counts stop the dialogue at the welcome, the date and time confirmation and the monitor
  // question, so F1 is tried in both kinds of wait.
  for (int keys_before_f1 : {0, 1, 3}) {
    Harness h;
    const Key dialogue[] = {' ', 'y', ' '};
    for (int i = 0; i < keys_before_f1; ++i) h.keys.press(dialogue[i]);
    h.keys.press(key_f1);
    auto outcome = h.run<StartProgram>();
    EXPECT_EQ(outcome.ending, Ending::hand_over);
    EXPECT_EQ(outcome.next, ProgramId::guide);
    EXPECT_EQ(h.record.caller_module, "ZQSTART");
  }
}

TEST(StartProgram, AMissingNextProgramShowsFileNotFoundAndRetries) {
  Harness h;
  h.installed.erase(ProgramId::meteo);
  script(h, {});
  // The x ends the title screen and the space the first error screen; the hand-over is tried
  // again, fails again, and the run ends at the second one.
  h.keys.press('x').press(' ');
  EXPECT_EQ(h.run<StartProgram>().ending, Ending::script_ran_out);
  for (const PlacedText& line : {PlacedText{16, 24, "F I L E  N O T  F O U N D"},
                                 PlacedText{18, 22, "U N R E C O V E R A B L E  E R R O R"},
                                 PlacedText{22, 19, "O B T A I N  N E W  P R O G R A M  D I S K."}})
    EXPECT_EQ(h.text_at(line.row, line.column, static_cast<int>(line.text.size())), line.text);
  h.installed.insert(ProgramId::meteo);
}

}  // namespace
}  // namespace zq::start
