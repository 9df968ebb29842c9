// The crash tests: a run killed (SIGKILL) at seeded random moments, each kill followed
// by `zqstart --resume`. Whatever the moment, the resumed run starts in a program of
// the run with the record the operator had confirmed, never from a damaged state file.
// A first assessment is killed in its first seconds, across start-up's first save;
// a scripted assessment cycle (meteorology corrected, result shown, recalculation
// asked for) is killed again and again, many times just after a key that hands over
// to the next program, where the state is being written, and goes on after each
// resume from the program it came back in.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "start_dialogue.h"
#include "state_directory.h"

namespace zq::e2e {
namespace {

constexpr milliseconds patient{20000};  // the machine may be heavily loaded

// The keys of a first assessment up to the design-basis menu, typed all at once: colour
// monitor, no printer, the defaults confirmed, the first accident chosen.
const std::string whole_script = " y 2n   y 1";

struct Screen {
  const char* text;
  bool after_start_up;  // the colour monitor answered: the background is blue
};
const Screen resumed_screens[] = {
    {"W E L C O M E", false},
    {"THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT.", true},
    {"THIS SECTION ALLOWS YOU TO SELECT", true},
    {"1.  AHF Transfer Break", true},
    {"** DEFAULT VALUES **", true},
    {"METEOROLOGICAL INPUT DATA", true},
};

TEST(CrashE2e, AHundredKillsAtRandomMomentsEachResumeWithTheRecordIntact) {
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> moment_us(0, 60000);
  int resumed = 0;
  for (int kill_number = 0; kill_number < 100; ++kill_number) {
    SCOPED_TRACE(kill_number);
    const std::filesystem::path state =
        std::filesystem::temp_directory_path() /
        ("zq-crash-" + std::to_string(getpid()) + "-" + std::to_string(kill_number));
    std::filesystem::create_directories(state);
    std::filesystem::permissions(state, std::filesystem::perms::owner_all);
    {
      PtySession run(zqstart, {}, {}, state);
      // Start-up saves the run just after its first screen is shown: a kill after that resumes.
      ASSERT_TRUE(run.wait_for_text("W E L C O M E")) << run.screen_dump();
      ASSERT_TRUE(run.wait_until([&] { return std::filesystem::exists(state / "run.state"); }, patient));
      run.send(whole_script);
      std::this_thread::sleep_for(std::chrono::microseconds(moment_us(random)));
      kill(run.pid(), SIGKILL);
      EXPECT_EQ(run.wait_for_exit(), 128 + SIGKILL);
    }
    PtySession again(zqstart, {"--resume"}, {}, state);
    const Screen* shown = nullptr;
    EXPECT_TRUE(again.wait_until([&] {
      if (!again.screen_contains("cannot resume"))
        for (const Screen& screen : resumed_screens)
          if (again.screen_contains(screen.text)) shown = &screen;
      return shown != nullptr || again.screen_contains("cannot resume");
    })) << again.screen_dump();
    EXPECT_FALSE(again.screen_contains("cannot resume")) << again.screen_dump();
    if (shown) {
      ++resumed;
      if (shown->after_start_up) {
        EXPECT_EQ(again.colours_at(1, 1).background, ansi[pc_blue]) << again.screen_dump();
      }
    }
    std::filesystem::remove_all(state);
  }
  EXPECT_EQ(resumed, 100);
}

// One step of the cycle: the text that shows the program is ready for it, and the keys.
enum class Shows { nothing, meteorology, result };  // which screens show the record's wind speed
struct CycleStep {
  std::string_view ready;
  Shows shows = Shows::nothing;
  bool hands_over = false;  // its key ends the program
  bool types_wind = false;  // its keys are the new wind speed
  std::string_view keys = {};
};

// ZQMETEO from its recalculation menu: the meteorology only, a new wind speed at 20 m;
// then ZQPROJ's result with the same source, and back to the recalculation.
const std::vector<CycleStep> cycle = {
    {"CHOOSE A LOCATION IN WHICH TO BEGIN THE RECALCULATION.", Shows::nothing, false, false, "2"},
    {"IS THE DATA LISTED ABOVE CORRECT? (Y/N)", Shows::meteorology, false, false, "n"},
    {"Enter the number corresponding to the data to be corrected.", Shows::nothing, false, false, "2"},
    {"MPH AT 20 M ?", Shows::nothing, false, true},
    {"IS THE DATA LISTED ABOVE CORRECT? (Y/N)", Shows::meteorology, true, false, "y"},
    {"OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES", Shows::result, false, false, " "},
    {"Do you want to calculate off-centerline dose rates?", Shows::nothing, false, false, "n"},
    {"Do you want to display plume location and travel?", Shows::nothing, false, false, "n"},
    {"' to recalculate, `", Shows::nothing, true, false, "r"},
};
constexpr std::size_t meteo_start = 0, projection_start = 5;
const int winds[] = {3, 7, 12, 20};

class CrashRun {
 public:
  explicit CrashRun(unsigned seed) : random_(seed) {}

  // A new run from start-up to the recalculation menu, then one cycle for each wind speed,
  // untouched, to learn how each screen looks.
  void begin() {
    session_ =
        std::make_unique<PtySession>(zqstart, std::vector<std::string>{}, TerminalSize{}, state_.path());
    ASSERT_TRUE(go_to_method_menu(*session_));
    ASSERT_TRUE(answer(*session_, "1.  Design Basis Accidents", "1"));
    ASSERT_TRUE(answer(*session_, "1.  AHF Transfer Break", "1"));
    ASSERT_TRUE(answer(*session_, "AHF TRANSFER BREAK (ELEVATED RELEASE)", " "));
    wind_in_meteorology_ = wind_in_result_ = 4;
    for (std::size_t i = projection_start; i < cycle.size(); ++i) ASSERT_NO_FATAL_FAILURE(take(i, 0));
    for (int wind : winds)
      for (std::size_t i = 0; i < cycle.size(); ++i) ASSERT_NO_FATAL_FAILURE(take(i, wind));
  }

  // Goes on from where the run stands to a random step, kills the program just after that
  // step's keys, resumes, and checks where the run came back and with what.
  void kill_and_resume() {
    const std::size_t target = random_step();
    const std::size_t laps = std::bernoulli_distribution(0.3)(random_) ? 1 : 0;
    const std::size_t steps = laps * cycle.size() + (target + cycle.size() - position_) % cycle.size();
    for (std::size_t i = 0; i < steps; ++i) ASSERT_NO_FATAL_FAILURE(take(position_, next_wind()));
    ASSERT_TRUE(session_->wait_for_text(cycle[target].ready, patient)) << session_->screen_dump();
    const CycleStep& step = cycle[target];
    const std::size_t running = target < projection_start ? meteo_start : projection_start;
    const std::size_t next =
        step.hands_over ? (running == meteo_start ? projection_start : meteo_start) : running;
    send_keys(step, next_wind());
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<int>(0, step.hands_over ? 3000 : 20000)(random_)));
    ASSERT_EQ(kill(session_->pid(), SIGKILL), 0);
    ASSERT_EQ(session_->wait_for_exit(patient), 128 + SIGKILL);
    ++kills_;
    if (step.hands_over) ++kills_in_hand_overs_;
    left_by_last_kill_ = temporary_files();
    if (!left_by_last_kill_.empty()) ++kills_in_state_writes_;

    session_.reset();
    session_ = std::make_unique<PtySession>(zqstart, std::vector<std::string>{"--resume"}, TerminalSize{},
                                            state_.path());
    ASSERT_TRUE(session_->wait_until(
        [&] {
          return session_->screen_contains(cycle[meteo_start].ready) ||
                 session_->screen_contains(cycle[projection_start].ready);
        },
        patient))
        << "the resumed run shows neither program's first screen\n"
        << session_->screen_dump();
    session_->settle();
    const std::size_t resumed =
        session_->screen_contains(cycle[meteo_start].ready) ? meteo_start : projection_start;
    EXPECT_TRUE(resumed == running || resumed == next)
        << "killed after \"" << step.ready << "\", resumed in the other program";
    position_ = resumed;
    new_wind_ = 0;
    ASSERT_NO_FATAL_FAILURE(take(position_, next_wind()));
  }

  // Goes on until the next program has started, its state saved.
  void take_next_hand_over() {
    bool handed_over = false;
    while (!handed_over) {
      handed_over = cycle[position_].hands_over;
      ASSERT_NO_FATAL_FAILURE(take(position_, next_wind()));
    }
    ASSERT_TRUE(session_->wait_for_text(cycle[position_].ready, patient)) << session_->screen_dump();
  }

  // What a save that was cut short leaves beside the state file.
  std::vector<std::string> temporary_files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(state_.path()))
      if (entry.path().filename().string().starts_with(".run.state."))
        names.push_back(entry.path().filename());
    return names;
  }

  const std::vector<std::string>& left_by_last_kill() const { return left_by_last_kill_; }
  int kills() const { return kills_; }
  int kills_in_hand_overs() const { return kills_in_hand_overs_; }
  int kills_in_state_writes() const { return kills_in_state_writes_; }

 private:
  // Half the kills follow a key that hands over; the others any step's keys.
  std::size_t random_step() {
    if (std::bernoulli_distribution(0.5)(random_)) return std::bernoulli_distribution(0.5)(random_) ? 4 : 8;
    return std::uniform_int_distribution<std::size_t>(0, cycle.size() - 1)(random_);
  }

  // The wind speed this cycle's correction types: another of the speeds, chosen once per cycle.
  int next_wind() {
    if (new_wind_ == 0) {
      do new_wind_ = winds[std::uniform_int_distribution<int>(0, 3)(random_)];
      while (new_wind_ == wind_in_meteorology_);
    }
    return new_wind_;
  }

  // Waits for the step's screen, checks the record on it, and sends its keys.
  void take(std::size_t index, int wind) {
    const CycleStep& step = cycle[index];
    ASSERT_TRUE(session_->wait_for_text(step.ready, patient)) << "waiting for \"" << step.ready << "\"\n"
                                                              << session_->screen_dump();
    if (step.shows == Shows::meteorology) check_screen(index, index == 1 ? wind_in_meteorology_ : wind);
    if (step.shows == Shows::result) check_screen(index, wind_in_result_);
    send_keys(step, wind);
    position_ = (index + 1) % cycle.size();
  }

  void send_keys(const CycleStep& step, int wind) {
    session_->send(step.types_wind ? std::to_string(wind) + "\r" : std::string(step.keys));
    // What each save holds from here on, if the hand-over gets as far as saving.
    if (&step == &cycle[4]) wind_in_result_ = wind;
    if (&step == &cycle[8]) wind_in_meteorology_ = wind_in_result_, new_wind_ = 0;
  }

  // The wind speed as the screen shows it, and the rest of the screen as it looked the first
  // time it showed this wind speed (but for the row of the date and time).
  void check_screen(std::size_t index, int wind) {
    const std::string label = index == projection_start ? "Wind Speed (mph):" : "Wind Speed at 20 M level:";
    EXPECT_EQ(value_after(label), std::to_string(wind)) << session_->screen_dump();
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row)
      if (session_->row_text(row).find("Time:") == std::string::npos) rows.push_back(session_->row_text(row));
    auto [seen, first_time] = screens_.try_emplace({index, wind}, rows);
    if (!first_time) {
      EXPECT_EQ(rows, seen->second) << session_->screen_dump();
    }
  }

  // The word after the label on the screen.
  std::string value_after(std::string_view label) const {
    for (int row = 1; row <= 25; ++row) {
      const std::string text = session_->row_text(row);
      std::size_t at = text.find(label);
      if (at == std::string::npos) continue;
      at = text.find_first_not_of(' ', at + label.size());
      return at == std::string::npos ? "" : text.substr(at, text.find(' ', at) - at);
    }
    return "(no \"" + std::string(label) + "\")";
  }

  std::mt19937 random_;
  StateDirectory state_;
  std::unique_ptr<PtySession> session_;
  std::size_t position_ = meteo_start;
  int wind_in_meteorology_ = 4;  // in the record ZQMETEO's save holds, and the one ZQPROJ's holds
  int wind_in_result_ = 4;
  int new_wind_ = 0;
  std::map<std::pair<std::size_t, int>, std::vector<std::string>> screens_;
  std::vector<std::string> left_by_last_kill_;
  int kills_ = 0, kills_in_hand_overs_ = 0, kills_in_state_writes_ = 0;
};

// Ten runs of ten kills each (run in parallel by CTest), each run from its own seed.
class CrashCycleE2e : public ::testing::TestWithParam<unsigned> {};

TEST_P(CrashCycleE2e, EveryKillResumesWithTheConfirmedRecord) {
  CrashRun run(GetParam());
  ASSERT_NO_FATAL_FAILURE(run.begin());
  for (int i = 0; i < 10; ++i) {
    ASSERT_NO_FATAL_FAILURE(run.kill_and_resume()) << "kill " << i + 1;
    if (HasFailure()) break;
  }
  std::cout << run.kills() << " kills, " << run.kills_in_hand_overs() << " just after a hand-over's key, "
            << run.kills_in_state_writes() << " inside the state write\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, CrashCycleE2e, ::testing::Range(1u, 11u));

// What a kill inside the state write leaves beside the state file, the next save removes.
TEST(CrashCleanupE2e, ATemporaryFileLeftByAKillIsRemovedByTheNextSave) {
  CrashRun run(99);
  ASSERT_NO_FATAL_FAILURE(run.begin());
  for (int i = 0; i < 60 && run.left_by_last_kill().empty(); ++i)
    ASSERT_NO_FATAL_FAILURE(run.kill_and_resume());
  ASSERT_FALSE(run.left_by_last_kill().empty()) << "no kill landed inside the state write";
  ASSERT_NO_FATAL_FAILURE(run.take_next_hand_over());
  EXPECT_EQ(run.temporary_files(), std::vector<std::string>{});
}

}  // namespace
}  // namespace zq::e2e
