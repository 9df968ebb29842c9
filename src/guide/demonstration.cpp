#include "guide/demonstration.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "dialogue/placed_text.h"
#include "dialogue/style.h"
#include "screen/palette.h"
#include "text/cp437.h"

namespace zq::guide {

namespace {

// ---- the pictures ---------------------------------------------------------------

// The heating tower, the storage tank, the processing building and the piping.
constexpr PlacedText base_picture[] = {
    {2, 7, "A CHEMICAL PROCESSING PLANT"},
    {3, 7, "---------------------------"},
    {5, 4, "  _OOOOOOOOOOooo°"},
    {6, 4, "  |_⌂_|   ╔══════════════╗"},
    {7, 6, "│   │═══╣        _____ ║"},
    {8, 6, "│   │═╗ ║_____  │     │╠╗"},
    {9, 6, "│   │ ║/......\\.│     │║║"},
    {10, 6, "│   │ │........││     │╝║  ∩"},
    {11, 6, "│   │  \\      / │_____│ ╚═███"},
};

// The flame inside the heating tower, in its two frames.
constexpr PlacedText flame_frames[2][3] = {
    {{11, 7, "_._"}, {10, 7, "._."}, {9, 8, "."}},
    {{11, 7, "._."}, {10, 7, "_._"}, {9, 8, " "}},
};

// The picture's own character at every place (a blank where it has none): what a label covered.
class Canvas {
 public:
  Canvas() {
    for (auto& row : cells_) row.fill(' ');
    for (const PlacedText& piece : base_picture) {
      const std::string codes = utf8_to_cp437(piece.text);
      for (std::size_t i = 0; i < codes.size(); ++i) cells_[piece.row - 1][piece.column - 1 + i] = codes[i];
    }
  }
  std::string under(const PlacedText& text) const {
    const std::size_t length = utf8_to_cp437(text.text).size();
    return cp437_to_utf8(std::string_view(cells_[text.row - 1].data() + text.column - 1, length));
  }

 private:
  std::array<std::array<char, 80>, 25> cells_;
};

// ---- the story's texts ----------------------------------------------------------

constexpr PlacedText exhaust_label[] = {{5, 21, " -------- Exhaust Vapors"}};
constexpr PlacedText tower_label[] = {{7, 1, "Heating Tower "}};
constexpr PlacedText tank_label[] = {
    {8, 20, "|"}, {7, 20, "|"}, {6, 18, "  ┌"}, {6, 21, "--- Chemical Storage Tank"}};
constexpr PlacedText building_label[] = {{10, 27, "----------- Chemical Processing Building"}};
constexpr PlacedText piping_label[] = {{7, 30, "-------┐"}, {8, 37, "└ Piping System"}};

constexpr PlacedText accident_title[] = {
    {2, 4, "A CHEMICAL PROCESSING PLANT ACCIDENT SEQUENCE"},
    {3, 4, "---------------------------------------------"},
};
constexpr PlacedText usually_safe[] = {{13, 4, " Usually a chemical plant operates safely, however  . . . "}};
constexpr PlacedText caption_1[] = {
    {17, 5, "1.  The chemical processing must be conducted with exacting measures,"},
    {18, 5, "    including the control of temperatures and the mixture combinations."},
};
constexpr PlacedText caption_2[] = {
    {20, 5, "2.  Any abnormal temperature or mixing can inadvertently cause toxic"},
    {21, 5, "    gases to be released into the chemical processing building."},
};
constexpr PlacedText caption_3[] = {
    {17, 5, "3.  If the chemical reaction gets out of control, it can possibly        "},
    {18, 5, "exceed the capacity of the system's safety components, which may"},
    {19, 5, "    then create unexpected chemical release points.  "},
};
constexpr PlacedText piping_breaks[] = {{7, 29, "╠"}};
constexpr PlacedText accident_called[] = {{22, 12, "***   THIS IS CALLED A CHEMICAL ACCIDENT!!   ***"}};
constexpr PlacedText burst[] = {{10, 25, "☼"}};
constexpr PlacedText release_point[] = {{7, 31, "<--  Release Point"}};
constexpr PlacedText burst_gone[] = {{10, 24, "   "}};
constexpr PlacedText caption_4[] = {
    {17, 5, "4.  The toxic gas waste products are usually incinerated through special"},
    {18, 5, "    heat towers that maintain a flame at the point of release. "},
};
// The flame is out: the stack stops smoking.
constexpr PlacedText smoke_stops[] = {{4, 4, "            "}, {5, 4, "  _____          "}};
constexpr PlacedText caption_5[] = {
    {20, 5, "5.  However, during a chemical accident, the flow of toxic gases can not"},
    {21, 5, "    be controlled and a release can occur from ruptured tanks or pipes."},
};
constexpr PlacedText plume_released[] = {{16, 13, "***   A CHEMICAL PLUME IS RELEASED!!   ***"}};
constexpr PlacedText release_point_gone[] = {{7, 31, "                  "}};

constexpr std::string_view blank_row =
    "                                                                                ";
constexpr PlacedText blank_20_21[] = {{20, 1, blank_row}, {21, 1, blank_row}};
// Caption 1's second line is longer than caption 3's, which would show its end.
constexpr PlacedText blank_17_18[] = {{17, 1, blank_row}, {18, 1, blank_row}};
constexpr PlacedText blank_17_19_22[] = {
    {17, 1, blank_row}, {18, 1, blank_row}, {19, 1, blank_row}, {22, 1, blank_row}};
constexpr PlacedText blank_17_18_20_21[] = {
    {17, 1, blank_row}, {18, 1, blank_row}, {20, 1, blank_row}, {21, 1, blank_row}};

// ---- the effects ----------------------------------------------------------------

constexpr std::string_view low_note = "L64T200N46";
constexpr std::string_view churn_note = "L64T200N55";
constexpr std::string_view gas_note = "L64T200N70";
constexpr std::string_view smoke_notes[2] = {"L64T200N65", "L64T200N80"};

constexpr PlacedText smoke_frames[2][2] = {
    {{4, 4, "   ooOoOoOoo"}, {5, 4, "  _OOoOoOoOOOooo"}},
    {{4, 4, "   OOoOoOoOO"}, {5, 4, "  _ooOoOoOoooOOO"}},
};
constexpr int smoke_pause = 37;

constexpr PlacedText churn_frames[2][2] = {
    {{10, 24, " +"}, {11, 24, "-O-"}},
    {{10, 24, " -"}, {11, 24, "+O+"}},
};
// Where the gas marks come and go inside the building, in turn.
constexpr PlacedText gas_marks[] = {{8, 24, "~"}, {9, 26, "~"}, {10, 23, "~"},
                                    {8, 27, "~"}, {9, 23, "~"}, {10, 27, "~"}};

struct Sweep {
  int from_hz, to_hz, step_hz;
};
constexpr float sweep_tone_ticks = 0.182f;  // about 10 ms
constexpr Sweep siren_rising{.from_hz = 800, .to_hz = 1500, .step_hz = 20};
constexpr Sweep siren_falling{.from_hz = 1500, .to_hz = 800, .step_hz = -20};
constexpr int siren_times = 4;
constexpr Sweep hiss{.from_hz = 1000, .to_hz = 2000, .step_hz = 20};
constexpr int hiss_times = 5;
constexpr auto sound_wait_step = std::chrono::milliseconds(20);

// ---- the drift ------------------------------------------------------------------

constexpr int plume_row = 7;
constexpr int plume_start_column = 32;
constexpr int plume_end_column = 65;
constexpr PlacedText plume_start[] = {{plume_row, 30, "≈≈≈"}};
constexpr std::string_view plume = "≈";
constexpr double drift_timer_seconds = 2.0;
constexpr float drift_count_limit = 900000;

// From its column on, the plume also fills these rows.
struct Widening {
  int from_column;
  std::array<int, 2> rows;
};
constexpr Widening widenings[] = {{37, {6, 8}}, {40, {5, 9}}, {43, {4, 10}}, {46, {3, 11}}, {49, {2, 0}}};
constexpr int ground_row = 12;
constexpr int ground_touches[] = {54, 56};

struct DriftCaption {
  int column;
  std::span<const PlacedText> texts;
};
constexpr PlacedText drift_36[] = {{16, 12, "                                             "},
                                   {17, 2, "As the plume goes downwind, it begins to disperse."}};
constexpr PlacedText drift_38[] = {
    {18, 2, "With certain atmospheric conditions the plume may stay elevated."}};
constexpr PlacedText drift_41[] = {
    {19, 2, "However, in most cases the plume will be or become ground-level."}};
constexpr PlacedText drift_44[] = {
    {20, 2, "It is only ground-level plumes that can give any kind of chemical doses."}};
constexpr PlacedText drift_48[] = {
    {21, 2, "The plume is usually visible and can be measured with special instruments."}};
constexpr PlacedText drift_53[] = {
    {22, 2, "Some ground contamination may occur from chemical spill or deposition."}};
constexpr PlacedText drift_57[] = {
    {23, 2, "Local Officials will issue instructions for the general public over the EBS."}};
constexpr PlacedText drift_62[] = {{15, 35, "`THE    '"}};
constexpr DriftCaption drift_captions[] = {{36, drift_36}, {38, drift_38}, {41, drift_41}, {44, drift_44},
                                           {48, drift_48}, {53, drift_53}, {57, drift_57}, {62, drift_62}};

constexpr PlacedText the_end[] = {{15, 40, "END"}};
constexpr int final_pause = 3879;

// ---- the script -----------------------------------------------------------------

struct Show {
  std::span<const PlacedText> texts;
};
// A label taken away: the picture comes back where it lay.
struct Uncover {
  std::span<const PlacedText> texts;
};
struct Wait {
  int flicker_steps;
};
// An idle count (counted pause), not flicker steps.
struct Count {
  long counts;
};
struct Smoke {
  int changes;
};
struct Churn {
  int changes;
  int pause;
  bool with_gas;
};
// One frame of the building's last churning, with its note.
struct BuildingFrame {
  std::string_view text;
  std::string_view music;
  int pause;
};
struct Colours {
  int foreground;
  int background;
};
struct MonitorColours {};
struct Siren {};
struct Hiss {};
// A key waiting in the keyboard buffer ends the demonstration here.
struct KeyCheck {};
struct Drift {};

using Step = std::variant<Show, Uncover, Wait, Count, Smoke, Churn, BuildingFrame, Colours, MonitorColours,
                          Siren, Hiss, KeyCheck, Drift>;

const std::vector<Step> story = {
    // The plant and its parts.
    Show{base_picture},
    Wait{78},
    Wait{513},
    Show{exhaust_label},
    Wait{750},
    Show{tower_label},
    Wait{750},
    Show{tank_label},
    Wait{750},
    Show{building_label},
    Wait{750},
    Show{piping_label},
    Wait{750},
    Uncover{exhaust_label},
    Wait{100},
    Uncover{tower_label},
    Wait{100},
    Uncover{tank_label},
    Wait{100},
    Uncover{building_label},
    Wait{100},
    Uncover{piping_label},
    Wait{100},
    Wait{325},
    KeyCheck{},
    // The accident.
    Show{accident_title},
    Wait{1250},
    Smoke{4},
    Show{usually_safe},
    Smoke{6},
    Show{caption_1},
    Smoke{6},
    Show{caption_2},
    Churn{10, 37, true},
    Show{blank_20_21},
    Show{blank_17_18},
    Show{caption_3},
    Churn{8, 25, true},
    Show{piping_breaks},
    Churn{10, 12, true},
    Show{accident_called},
    Colours{palette.demonstration_text + pc::blinking, palette.demonstration_background},
    Show{burst},
    Siren{},
    Colours{palette.demonstration_text, palette.demonstration_background},
    Wait{1731},
    Show{release_point},
    Wait{2113},
    Show{burst_gone},
    MonitorColours{},
    Show{blank_17_19_22},
    Show{caption_4},
    Churn{6, 25, false},
    BuildingFrame{"*O*", "L64T200N68", 150},
    Show{smoke_stops},
    Churn{6, 25, false},
    BuildingFrame{"*O*", "L64T200N68", 150},
    Show{caption_5},
    Churn{8, 18, false},
    BuildingFrame{"*O*", "L64T200N68", 37},
    BuildingFrame{"-O-", "L64T200N57", 37},
    BuildingFrame{"@O@", "L64T200N68", 37},
    BuildingFrame{"~O~", "L64T200N55", 150},
    // The release and the drift.
    Show{blank_17_18_20_21},
    Show{plume_released},
    Hiss{},
    Wait{15},
    Count{19513},
    Show{release_point_gone},
    Count{28597},
    Drift{},
};

constexpr int steps_per_look = 11;  // the flame is shown anew about twenty times a second

class Demonstration {
 public:
  Demonstration(Console& console, Sound& sound, const SharedRecord& record)
      : console_(console), sound_(sound), record_(record) {}
  // The drift's timer calls back into this object: it never outlives it, whatever ends the run.
  ~Demonstration() { console_.stop_timer(); }
  Demonstration(const Demonstration&) = delete;
  Demonstration& operator=(const Demonstration&) = delete;

  void run() {
    console_.clear_screen();
    for (const Step& step : story)
      if (!std::visit([this](const auto& s) { return play(s); }, step)) return;
    end();
  }

 private:
  // Each step returns false when a key ended the demonstration.
  bool play(const Show& s) {
    write_texts(console_, s.texts);
    return true;
  }
  bool play(const Uncover& s) {
    for (const PlacedText& t : s.texts) console_.write_at(t.row, t.column, canvas_.under(t));
    return true;
  }
  bool play(const Wait& s) {
    flicker(s.flicker_steps, false);
    return true;
  }
  bool play(const Count& s) {
    console_.pause(s.counts);
    return true;
  }
  bool play(const Smoke& s) {
    for (int i = 0; i < s.changes; ++i) {
      const int frame = smoke_frame_++ % 2;
      write_texts(console_, smoke_frames[frame]);
      play_music(smoke_notes[frame]);
      flicker(smoke_pause, false);
    }
    return true;
  }
  bool play(const Churn& s) {
    for (int i = 0; i < s.changes; ++i) {
      write_texts(console_, churn_frames[churn_frame_++ % 2]);
      const bool gas = s.with_gas && i % 2 == 0;
      if (gas_shown_) console_.write_at(gas_shown_->row, gas_shown_->column, " ");
      gas_shown_.reset();
      if (gas) {
        gas_shown_ = gas_marks[gas_mark_++ % std::size(gas_marks)];
        write_texts(console_, {&*gas_shown_, 1});
      }
      play_music(gas ? gas_note : churn_note);
      flicker(s.pause, false);
    }
    if (gas_shown_) console_.write_at(gas_shown_->row, gas_shown_->column, " ");
    gas_shown_.reset();
    return true;
  }
  bool play(const BuildingFrame& s) {
    console_.write_at(11, 24, s.text);
    play_music(s.music);
    flicker(s.pause, false);
    return true;
  }
  bool play(const Colours& s) {
    console_.set_colour(s.foreground, s.background);
    return true;
  }
  bool play(const MonitorColours&) {
    set_screen_colours(console_, style_of(record_));
    return true;
  }
  // The keyboard is looked at once the rising sweep has been heard: a key there ends the siren.
  bool play(const Siren&) {
    for (int i = 0; i < siren_times; ++i) {
      sweep(siren_rising);
      if (console_.poll_key()) return true;
      sweep(siren_falling);
    }
    return true;
  }
  bool play(const Hiss&) {
    for (int i = 0; i < hiss_times; ++i) sweep(hiss);
    return true;
  }
  bool play(const KeyCheck&) { return !console_.poll_key(); }
  bool play(const Drift&) {
    write_texts(console_, plume_start);
    plume_column_ = plume_start_column;
    console_.start_timer(drift_timer_seconds, [this] { drift_tick(); });
    const long counts_per_look = steps_per_look * counts_per_flicker_step;
    for (float count = 1; count <= drift_count_limit && plume_column_ < plume_end_column;
         count += counts_per_look)
      if (console_.pause_or_key(counts_per_look)) break;
    return true;
  }

  void drift_tick() {
    play_music(low_note);
    const int c = ++plume_column_;
    console_.write_at(plume_row, c, plume);
    for (const Widening& w : widenings)
      if (c >= w.from_column)
        for (int row : w.rows)
          if (row) console_.write_at(row, c, plume);
    if (std::ranges::find(ground_touches, c) != std::end(ground_touches))
      console_.write_at(ground_row, c, plume);
    for (const DriftCaption& caption : drift_captions)
      if (caption.column == c) write_texts(console_, caption.texts);
  }

  void end() {
    console_.stop_timer();
    write_texts(console_, the_end);
    flicker(final_pause, true);
  }

  // Sound may hold the program until it has played: what was drawn is seen first. Background
  // music that goes on at once leaves the picture to the wait that follows, which shows it with
  // what is drawn next: one present, not two within a display frame.
  void play_music(std::string_view music) {
    if (sound_.would_hold(music)) console_.show_now();
    sound_.play(music);
  }
  // A sweep plays out before the story goes on. It runs ahead of the program by no more than the
  // sound's queue, and the rest is waited for in short steps, in which the console acts on a signal
  // and keeps the keys typed for the next look. The notes still queued before it are waited for
  // the same way, so that a full queue does not hold the program.
  void sweep(const Sweep& s) {
    console_.show_now();
    wait_until_played();
    for (int f = s.from_hz; s.step_hz > 0 ? f <= s.to_hz : f >= s.to_hz; f += s.step_hz)
      sound_.tone(static_cast<float>(f), sweep_tone_ticks);
    wait_until_played();
  }
  void wait_until_played() {
    while (!sound_.wait_until_quiet_for(sound_wait_step)) console_.pause(0);
  }

  // Flicker steps: the flame alternates its two frames while they pass and ends in frame one.
  // Returns true when a key cut them short (only where a key may).
  bool flicker(int steps, bool key_ends) {
    bool key = false;
    for (int done = 0; done < steps && !key; done += steps_per_look) {
      write_texts(console_, flame_frames[flame_frame_ ^= 1]);
      const long counts = std::min(steps - done, steps_per_look) * counts_per_flicker_step;
      if (key_ends)
        key = console_.pause_or_key(counts).has_value();
      else
        console_.pause(counts);
    }
    write_texts(console_, flame_frames[flame_frame_ = 0]);
    return key;
  }

  Console& console_;
  Sound& sound_;
  const SharedRecord& record_;
  const Canvas canvas_;
  int flame_frame_ = 0;
  int smoke_frame_ = 0;
  int churn_frame_ = 0;
  int gas_mark_ = 0;
  std::optional<PlacedText> gas_shown_;
  int plume_column_ = plume_start_column;
};

}  // namespace

void run_demonstration(Console& console, Sound& sound, const SharedRecord& record) {
  Demonstration(console, sound, record).run();
}

}  // namespace zq::guide
