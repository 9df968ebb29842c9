#pragma once
// Music strings: the note language of the PC's tone output. A string sets
// tempo, note length, octave and articulation and plays notes by letter or by
// number; parsing turns it into tones (a frequency, how long it sounds, the
// silence after it). The settings carry on from one string to the next.
//
//   Nn      note n of 84 (N0 is a rest); note n sounds at 440 x 2^((n - 34) / 12) Hz
//   On      octave 0..6; a letter C..B (then "#" or "+" sharp, "-" flat) is note 12 x octave + k + 1
//   Ln      length 1/n for the notes that follow; a number after a letter sets that note's length,
//           each "." after it makes it half as long again
//   Tn      tempo, quarter notes a minute (32..255): a note of length 1/L lasts 240 / (T x L) s
//   Pn      a rest of length 1/n
//   MN ML MS  normal (sounds 7/8), legato (all), staccato (3/4)
//   MF MB   the program waits for the notes (foreground) or goes on while they play (background)
//   < >     one octave down or up

#include <stdexcept>
#include <string_view>
#include <vector>

namespace zq {

// One tone of the output. A rest has frequency 0 and lasts `sound_s`.
struct Tone {
  float frequency_hz = 0;
  double sound_s = 0;
  double gap_s = 0;  // silence after the tone
  double length_s() const { return sound_s + gap_s; }
  bool operator==(const Tone&) const = default;
};

enum class Articulation { normal, legato, staccato };

struct MusicSettings {
  int octave = 4;
  int length = 4;
  int tempo = 120;
  Articulation articulation = Articulation::normal;
  bool background = false;
  bool operator==(const MusicSettings&) const = default;
};

struct Music {
  std::vector<Tone> tones;
  MusicSettings settings;  // as the string leaves them
};

// A music string the language does not allow (unknown command, value out of range).
struct BadMusic : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

inline constexpr double clock_ticks_per_second = 18.2065;
inline constexpr int note_count = 84;

// The frequency of note 1..84.
float note_frequency(int note);
// Parses the string starting from the given settings. Throws BadMusic.
Music parse_music(std::string_view music, MusicSettings settings = {});
// A tone of the frequency lasting the number of clock ticks.
Tone tone_for_ticks(float frequency_hz, float duration_ticks);

}  // namespace zq
