#include "launcher/state_file.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "platform/files/files.h"
#include "testing/file_contents.h"
#include "testing/temporary_directory.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

class StateFileTest : public ::testing::Test {
 protected:
  std::string read_all() const { return testing::file_contents(file); }
  // As the user's own private file: only its content is in question.
  void write_all(const std::string& content) const {
    std::ofstream(file, std::ios::binary) << content;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  }
  // Replaces one field's line and seals the file again, as a writer with other values would.
  void rewrite_field(const std::string& name, const std::string& value) const {
    std::string content = read_all();
    std::size_t start = content.find("\n" + name + " ") + 1;
    std::size_t end = content.find('\n', start);
    content.replace(start, end - start, name + " " + value);
    content.erase(content.rfind("checksum "));
    write_all(content + state_format::checksum_line(content));
  }
  std::string load_error() const {
    auto loaded = load_run(file);
    if (auto* error = std::get_if<std::string>(&loaded)) return *error;
    return "";
  }

  // The order of these three matters: each is initialised from the one before it.
  const testing::TemporaryDirectory temporary{"zq-state"};
  const fs::path dir = temporary.path();
  const fs::path file = dir / "run.state";
};

// A run with values at the edges of what the format holds, so that a round trip meets the escapes,
// the range limits and the unusual floats. table_b stays absent and ended stays false, and tests
// rely on both.
SavedRun sample_run() {
  SavedRun run;
  SharedRecord& r = run.record;
  r.caller_module = "ZQPROJ";
  r.stability_ground = "            D/NEUTRAL";
  // Pieced together because a literal turned into a string would stop at its first nul.
  r.first_aid_1 = std::string("quote \" backslash \\ tab \t newline \n cr \r nul ") + '\0' + " high \xff";
  r.first_aid_2 = "┌─┐ 62°F";
  // Exactly the longest text allowed; one character more is refused in other tests.
  r.first_aid_3 = std::string(max_text_field_length, 'x');
  r.wind_from_20m = 22.5f;
  r.wind_speed_3m = std::numeric_limits<float>::quiet_NaN();
  r.wind_speed_20m = std::bit_cast<float>(0x7fa00001u);  // a signalling NaN with a payload
  r.delta_t_20m = -0.0f;
  r.delta_t_10m = -std::numeric_limits<float>::infinity();
  r.sigma_theta_3m = std::numeric_limits<float>::denorm_min();
  r.release_rate_gps = 42272.2f;
  // The two ends of the 16-bit range; 32768 is refused further down.
  r.idlh_ppm = -32768;
  r.stel_ppm = 32767;
  ConcentrationTable a{};
  // All 105 values differ, from 1 down to 1/105, so rows and columns exchanged would show: [1][0]
  // holds 1/16 and [0][1] holds 1/2.
  for (int c = 0; c < 7; ++c)
    for (int d = 0; d < 15; ++d) a[c][d] = 1.0f / static_cast<float>(c * 15 + d + 1);
  r.table_a = a;
  r.field_table = FieldTable{};
  (*r.field_table)[6][7] = 3.5e-7f;

  Screen& s = run.console.screen;
  // The first and the last cell of the screen, the first with the highest colours a cell may have
  // and blink on.
  s.at(1, 1) = Cell{0xDA, 15, 7, true};
  s.at(25, 80) = Cell{0x00, 0, 0, false};
  s.at(12, 40) = Cell{0xF8, 6, 1, false};
  s.cursor_row = 25;
  s.cursor_column = 80;
  s.cursor_visible = true;
  s.foreground = 31;
  s.background = 7;
  s.border = 15;
  s.key_labels_on = true;
  s.key_labels[0] = "HELP";
  s.key_labels[9] = "a\"b";
  // Includes 0x20A and 0, the highest and the lowest key the file accepts.
  run.console.typed_ahead = {'1', key_enter, key_f10, key_tick, 0x20A, 0};
  run.program = "ZQMETEO";
  // Forty years of 365 days back, -1261440000 seconds, so that a negative offset is covered.
  run.clock_offset_seconds = -86400LL * 365 * 40;
  run.run_id = "0123456789abcdef0123456789abcdef";
  run.exercise = true;
  return run;
}

bool same_bits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

TEST_F(StateFileTest, RoundTripKeepsEveryValueBitExact) {
  SavedRun run = sample_run();
  save_run(file, run);
  auto loaded = load_run(file);
  // The message is evaluated only when the assertion fails, so std::get does not throw for a run
  // that loaded.
  ASSERT_TRUE(std::holds_alternative<SavedRun>(loaded)) << std::get<std::string>(loaded);
  const SavedRun& back = std::get<SavedRun>(loaded);
  // -0 equals 0 and NaN equals nothing, so those are compared by their bits, the rest as a whole.
  for (auto field : {&SharedRecord::wind_speed_3m, &SharedRecord::wind_speed_20m, &SharedRecord::delta_t_20m,
                     &SharedRecord::delta_t_10m, &SharedRecord::sigma_theta_3m})
    EXPECT_TRUE(same_bits(back.record.*field, run.record.*field));
  SharedRecord expected = run.record, got = back.record;
  // The two NaN fields are set to 0 on both sides, or the whole records could never be equal.
  // Their bits have been compared above.
  expected.wind_speed_3m = expected.wind_speed_20m = got.wind_speed_3m = got.wind_speed_20m = 0;
  EXPECT_EQ(got, expected);
  EXPECT_FALSE(back.record.table_b.has_value());
  EXPECT_EQ(back.console, run.console);
  EXPECT_EQ(back.program, run.program);
  EXPECT_EQ(back.clock_offset_seconds, run.clock_offset_seconds);
  EXPECT_EQ(back.run_id, run.run_id);
  EXPECT_TRUE(back.exercise);
  EXPECT_FALSE(back.ended);
}

// Texts are as long as the screen shows them: an accented letter is one character, two bytes of UTF-8.
TEST_F(StateFileTest, TextLimitCountsCharactersAsTheScreenHoldsThem) {
  auto accented = [](std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += "é";
    return text;
  };
  SavedRun run = sample_run();
  run.record.chemical_full_name = accented(52);  // the longest name the manual-input form takes
  // At the limit in characters but twice the limit in bytes, so a check that counted bytes would
  // refuse it.
  run.record.first_aid_3 = accented(max_text_field_length);
  save_run(file, run);
  auto loaded = load_run(file);
  ASSERT_TRUE(std::holds_alternative<SavedRun>(loaded)) << std::get<std::string>(loaded);
  EXPECT_EQ(std::get<SavedRun>(loaded).record.chemical_full_name, accented(52));
  EXPECT_EQ(std::get<SavedRun>(loaded).record.first_aid_3, accented(max_text_field_length));

  run.record.first_aid_3 = accented(max_text_field_length + 1);
  // The throw comes before the file is touched, so the run saved above is still there for
  // rewrite_field to alter.
  EXPECT_THROW(save_run(file, run), std::runtime_error);
  std::string escaped;
  // The loop runs one past the limit. The text is put into the file by hand because the writer has
  // just refused it, and the reader has to refuse it by itself.
  for (std::size_t i = 0; i <= max_text_field_length; ++i) escaped += "\\xc3\\xa9";
  rewrite_field("first_aid_3", "\"" + escaped + "\"");
  EXPECT_NE(load_error().find("first_aid_3: text too long"), std::string::npos) << load_error();
}

TEST_F(StateFileTest, FileIsPrivateTextWithNoRawControlBytes) {
  save_run(file, sample_run());
  std::string content = read_all();
  EXPECT_TRUE(content.starts_with("zephrax-state 1\n"));
  // The sample holds tabs, nuls and bytes above 0x7F, so this shows that they were escaped.
  for (unsigned char c : content) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
  EXPECT_NE(content.find("\ntable_b absent\n"), std::string::npos);
  struct stat info;
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Saving again replaces the file and leaves no temporary file behind.
  save_run(file, SavedRun{});
  // The state file is the one entry in the directory.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  auto loaded = load_run(file);
  ASSERT_TRUE(std::holds_alternative<SavedRun>(loaded));
  // A run with nothing set must survive the round trip as well.
  EXPECT_EQ(std::get<SavedRun>(loaded), SavedRun{});
}

TEST_F(StateFileTest, RefusesMissingForeignTruncatedAndTamperedFiles) {
  // Nothing has been saved in this test yet.
  EXPECT_NE(load_error().find("does not exist"), std::string::npos);

  write_all("something else entirely\n");
  EXPECT_NE(load_error().find("not a saved run"), std::string::npos);
  write_all("zephrax-state 2\n");
  EXPECT_NE(load_error().find("another version"), std::string::npos);

  save_run(file, sample_run());
  const std::string good = read_all();
  // Cuts that leave nothing, part of the header, half the file, whole lines without a checksum
  // line, and everything but the final line break. The fourth ends cleanly at a line, so only the
  // missing checksum gives it away.
  for (std::size_t keep :
       {std::size_t{0}, std::size_t{9}, good.size() / 2, good.find("\nprogram ") + 1, good.size() - 1}) {
    write_all(good.substr(0, keep));
    EXPECT_NE(load_error().find("truncated"), std::string::npos) << "kept " << keep;
  }
  // Byte 20 lies behind the 16 bytes of the header, so the file still counts as a saved run; the
  // last position is a digit of the checksum itself.
  for (std::size_t at : {std::size_t{20}, good.size() / 2, good.size() - 3}) {
    std::string tampered = good;
    // Differs from the byte it replaces in either case.
    tampered[at] = tampered[at] == '0' ? '1' : '0';
    write_all(tampered);
    EXPECT_NE(load_error().find("damaged"), std::string::npos) << "changed byte " << at;
  }
}

// A saved run is trusted only as far as the user's own private file: anything another
// user could have written or swapped in is refused, as a key file with loose permissions is.
TEST_F(StateFileTest, RefusesAFileOrDirectoryOthersCouldHaveChanged) {
  const fs::path elsewhere = dir / "elsewhere";
  const fs::path linked = dir / "linked";
  // What each case does to a good file, the path it is then loaded by, and a part of the reason
  // expected. The last case reaches the same good file through a link, so the path alone is at
  // fault.
  const struct {
    const char* what;
    std::function<void()> arrange;
    fs::path loaded;
    const char* reason;
  } cases[] = {
      {"a symbolic link", [&] { fs::rename(file, elsewhere), fs::create_symlink(elsewhere, file); }, file,
       "is a symbolic link"},
      {"open to others", [&] { ::chmod(file.c_str(), 0666); }, file, "is open to other users (mode 0666)"},
      {"another user's", [&] { ASSERT_EQ(::chown(file.c_str(), ::geteuid() + 1, ::getegid()), 0); }, file,
       "belongs to another user"},
      {"in a directory others may change", [&] { ::chmod(dir.c_str(), 0777); }, file, "(mode 0777)"},
      {"through a linked directory", [&] { fs::create_directory_symlink(dir, linked); }, linked / "run.state",
       "which is a symbolic link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what) == "another user's" && ::geteuid() != 0) continue;  // only root can give it away
    // Each case starts from a good file, so the reason found can come only from its own change.
    save_run(file, sample_run());
    c.arrange();
    auto loaded = load_run(c.loaded);
    ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
    EXPECT_NE(std::get<std::string>(loaded).find(c.reason), std::string::npos)
        << std::get<std::string>(loaded);
    // Saving replaces the link or the file itself, never what a link points to.
    ::chmod(dir.c_str(), 0700);
    // The directory's mode is put back first, as one case has opened it to others. The file itself
    // is still a link or has the wrong mode or owner, and the save has to put a proper one in its
    // place.
    save_run(file, sample_run());
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_TRUE(std::holds_alternative<SavedRun>(load_run(file)));
    // Removing a path that does not exist is no error, so both can be removed after any case. For
    // the linked directory only the link goes.
    fs::remove(elsewhere);
    fs::remove(linked);
  }
}

// Each save goes through the state directory as first opened: swapped for a symbolic link, moved
// away or opened to others during the run, it is refused, and nothing is written where a link
// leads. Put back, it is saved to again. A directory that is a link from the start is never opened.
TEST_F(StateFileTest, SavesThroughTheOpenedDirectoryRefuseItsSwap) {
  // Both lie beside the directory, not in it, because the directory itself is moved away.
  const fs::path moved = dir.string() + ".moved", elsewhere = dir.string() + ".elsewhere";
  fs::create_directory(elsewhere);
  // The message of a failed save, or an empty text when it succeeds.
  auto save_error = [&](const PrivateDirectory& state) -> std::string {
    try {
      save_run(state, sample_run());
      return "";
    } catch (const std::runtime_error& e) {
      return e.what();
    }
  };
  // Opened once and held through all the swaps below, as during a run.
  const PrivateDirectory state(dir);
  EXPECT_EQ(save_error(state), "");
  fs::rename(dir, moved);
  fs::create_directory_symlink(elsewhere, dir);
  EXPECT_NE(save_error(state).find("has been made a symbolic link since the run opened it"),
            std::string::npos)
      << save_error(state);
  EXPECT_TRUE(fs::is_empty(elsewhere));
  // Opening the same path afresh is refused too, since it is now a link.
  EXPECT_THROW(PrivateDirectory{dir}, std::runtime_error);
  fs::remove(dir);
  // A real directory with the right name, yet not the one that was opened: the name alone must not
  // be enough.
  fs::create_directory(dir);
  EXPECT_NE(save_error(state).find("has been replaced"), std::string::npos) << save_error(state);
  fs::remove(dir);
  // The directory first opened is back under its name, so the same object can save again without
  // being reopened.
  fs::rename(moved, dir);
  EXPECT_EQ(save_error(state), "");
  ::chmod(dir.c_str(), 0777);
  EXPECT_NE(save_error(state).find("others may change (mode 0777)"), std::string::npos) << save_error(state);
  ::chmod(dir.c_str(), 0700);
  EXPECT_TRUE(std::holds_alternative<SavedRun>(load_run(file)));
  // It was created outside the fixture's own directory, so it is removed here.
  fs::remove_all(elsewhere);
}

// A save killed before its rename leaves its new file; the run's first save clears it away, and
// the first replacement of another name in the directory that name's.
TEST_F(StateFileTest, ASaveRemovesTheFileAKilledSaveLeftBehind) {
  const fs::path left_over = dir / ".run.state.Ab12Cd";
  const fs::path unrelated = dir / ".run.state.notes";
  const fs::path other_left_over = dir / ".other.Ab12Cd";
  for (const fs::path& planted : {left_over, unrelated, other_left_over})
    std::ofstream(planted) << "zephrax-state 1\n";
  const PrivateDirectory state(dir);
  save_run(state, sample_run());
  EXPECT_FALSE(fs::exists(left_over));
  EXPECT_TRUE(fs::exists(unrelated));
  EXPECT_TRUE(fs::exists(other_left_over));
  state.replace_file("other", "x");
  EXPECT_FALSE(fs::exists(other_left_over));
  EXPECT_TRUE(std::holds_alternative<SavedRun>(load_run(file)));
}

// A disk that fails at any step of the replacement: the save says so, and the file holds
// the run before or the run after, whole, never a mixture; no new file is left over.
TEST_F(StateFileTest, AFailingDiskLeavesTheOldRunOrTheNewOneWhole) {
  // Each case breaks one of the file calls. new_run_in_place tells which run must be found
  // afterwards: only a failure to sync the directory comes after the rename, so there the save
  // throws although the new run is already in place.
  const struct {
    const char* step;
    void (*fail)(FileCalls&);
    bool new_run_in_place;
  } cases[] = {
      {"write",
       [](FileCalls& c) {
         // The comma sets errno and then returns -1, as a failing system call does.
         c.write = [](int, const void*, std::size_t) -> ssize_t { return errno = ENOSPC, -1; };
       },
       false},
      // A disk that fills up as the file is written: all but its last byte goes in.
      {"write cut short",
       [](FileCalls& c) {
         c.write = [](int fd, const void* bytes, std::size_t count) -> ssize_t {
           // Takes half of what is left at each call, so 100 bytes shrink to 50, 25, 13, 7, 4, 2
           // and 1, and the last one fails.
           return count > 1 ? ::write(fd, bytes, count / 2) : (errno = ENOSPC, -1);
         };
       },
       false},
      {"fsync", [](FileCalls& c) { c.fsync = [](int) { return errno = EIO, -1; }; }, false},
      {"rename",
       [](FileCalls& c) { c.rename = [](int, const char*, const char*) { return errno = EIO, -1; }; }, false},
      {"directory fsync", [](FileCalls& c) { c.fsync_directory = [](int) { return errno = EIO, -1; }; },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    // The two runs differ in their program alone, which is enough to tell which one is in the
    // file.
    SavedRun before = sample_run(), after = sample_run();
    after.program = "ZQPROJ";
    save_run(file, before);
    // A copy of the working calls, put back before the file is loaded. The table is shared by the
    // whole process, so a broken call left in it would spoil later tests.
    const FileCalls working = file_calls();
    c.fail(file_calls());
    EXPECT_THROW(save_run(file, after), std::runtime_error);
    file_calls() = working;
    auto loaded = load_run(file);
    ASSERT_TRUE(std::holds_alternative<SavedRun>(loaded)) << std::get<std::string>(loaded);
    EXPECT_EQ(std::get<SavedRun>(loaded).program, c.new_run_in_place ? "ZQPROJ" : "ZQMETEO");
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
      EXPECT_EQ(entry.path().filename(), "run.state");
  }
}

TEST_F(StateFileTest, RefusesSealedFilesWithBadValues) {
  struct Case {
    std::string field, value, reason;
  };
  // The values sit just past a limit or just off the form: 523 is one above the highest key 0x20A,
  // "41b4000" is a digit short of a float, and "2 13" promises two keys but holds one. Their files
  // carry a correct checksum, so the Reader has to find the fault.
  const Case cases[] = {
      {"caller_module", "\"" + std::string(max_text_field_length + 1, 'x') + "\"", "text too long"},
      {"caller_module", "ZQPROJ", "not a valid text"},
      {"caller_module", "\"bad \\q escape\"", "not a valid text"},
      {"idlh_ppm", "32768", "not a 16-bit integer"},
      {"idlh_ppm", "12x", "not a 16-bit integer"},
      {"wind_from_20m", "41b4000", "not a valid number"},
      {"table_a", "00000000", "wrong number of table values"},
      {"foreground", "32", "not a number in its range"},
      {"cursor_row", "0", "not a number in its range"},
      {"key_labels_on", "2", "not 0 or 1"},
      {"screen_row_3", "0070", "wrong number of cells"},
      {"typed_ahead", "1 523", "key out of range"},
      {"typed_ahead", "2 13", "wrong number of keys"},
      {"typed_ahead", "16 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",
       "wrong number of keys"},  // more than the buffer holds
  };
  for (const Case& c : cases) {
    save_run(file, sample_run());
    rewrite_field(c.field, c.value);
    std::string error = load_error();
    EXPECT_NE(error.find("damaged"), std::string::npos) << c.field << " " << c.value << ": " << error;
    // The reason must name the field that was altered, which shows that no other field was refused
    // first.
    EXPECT_NE(error.find(c.field + ": " + c.reason), std::string::npos)
        << c.field << " " << c.value << ": " << error;
  }
}

TEST_F(StateFileTest, SaveRefusesWhatCouldNotBeReadBack) {
  SavedRun too_many_keys = sample_run();
  // One key more than the buffer holds.
  too_many_keys.console.typed_ahead.assign(keyboard_buffer_size + 1, 'x');
  EXPECT_THROW(save_run(file, too_many_keys), std::runtime_error);
  SavedRun long_text = sample_run();
  long_text.record.chemical_full_name = std::string(max_text_field_length + 1, 'y');
  EXPECT_THROW(save_run(file, long_text), std::runtime_error);
  SavedRun bad_colour = sample_run();
  bad_colour.console.screen.foreground = 32;
  EXPECT_THROW(save_run(file, bad_colour), std::runtime_error);
  // Encoding fails before a file is opened, so none of the three refused saves has left one.
  EXPECT_FALSE(fs::exists(file));
  // A save opens the directory but does not make it; state_directory does that.
  EXPECT_THROW(save_run(dir / "missing" / "run.state", SavedRun{}), std::runtime_error);
}

// The text format alone, with no file: what it writes it reads back; a text that is no
// whole state file is refused with the reason load_run gives.
TEST(StateFormat, EncodesAndDecodesWithoutAFile) {
  SavedRun run;
  run.record.caller_module = "ZQTRACK";
  run.record.release_rate_gps = 42272.2f;
  // Encoded as "c4e9": the last digit is background 1 with the blink bit 8.
  run.console.screen.at(3, 4) = Cell{0xC4, 14, 1, true};
  run.console.typed_ahead = {key_f2};
  run.program = "ZQTRACK";
  const std::string text = state_format::encode(run);
  std::string resealed_wrongly = text;
  // The text ends in a line break, so the last digit of the checksum is the second byte from the
  // end. The body stays intact; only the seal is wrong.
  char& last_digit = resealed_wrongly[text.size() - 2];
  last_digit = last_digit == '0' ? '1' : '0';
  auto decoded = state_format::decode(text);
  ASSERT_TRUE(std::holds_alternative<SavedRun>(decoded)) << std::get<std::string>(decoded);
  // No float in this run is NaN, so the runs can be compared whole.
  EXPECT_EQ(std::get<SavedRun>(decoded), run);
  const std::pair<std::string, std::string> refused[] = {
      {"", "is truncated"},
      {"zephrax-state 1\n", "is truncated"},
      {"zephrax-state 9\n", "was written by another version"},
      {resealed_wrongly, "is damaged (checksum mismatch)"},
  };
  for (const auto& [bad, reason] : refused) {
    auto result = state_format::decode(bad);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << reason;
    // Compared in full, since decode knows no file and puts no path in front.
    EXPECT_EQ(std::get<std::string>(result), reason);
  }
}

}  // namespace
}  // namespace zq
