/*
 * Checks the parser from whole strings down to single commands: the tunes in use, the settings a
 * string leaves behind, the timing of notes and rests, and the strings that must be refused. Most
 * cases sit in tables that give the music next to the expected frequency and times in seconds.
 * Lengths are compared far more tightly than frequencies, which are stored as single floats.
 */
#include "sound/music.h"

#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

namespace zq {
namespace {

double total_length(const Music& m) {
  // The start value is 0.0 and not 0, because accumulate sums in the type of its start value and
  // an int would cut off each fraction.
  return std::accumulate(m.tones.begin(), m.tones.end(), 0.0,
                         [](double sum, const Tone& t) { return sum + t.length_s(); });
}

// Every music string the system plays, from the settings a program starts with.
TEST(Music, EveryStringOfTheSystemParsesToItsTones) {
  struct Case {
    const char* music;
    std::size_t tone_count;
    float first_hz;
    double first_sound_s;
    double total_s;
  };
  // Tempo and length as set by "L64T200": 240 / 12800 s.
  constexpr double l64_t200 = 240.0 / (200 * 64);  // 18.75 ms
  constexpr double normal = 7.0 / 8.0;
  const Case cases[] = {
      // the help menu's rising chromatic scale: octave 5, C (note 61) up to B (note 72), legato
      {"MBt255MLL64O5CC#DD#EFF#GG#AA#B", 12, 2093.005f, 240.0 / (255 * 64), 12 * 240.0 / (255 * 64)},
      {"L64T200N46", 1, 880.0f, l64_t200 * normal, l64_t200},
      {"L64T200N55", 1, 1479.978f, l64_t200 * normal, l64_t200},
      {"L64T200N57", 1, 1661.219f, l64_t200 * normal, l64_t200},
      {"L64T200N60", 1, 1975.533f, l64_t200 * normal, l64_t200},
      {"L64T200N63", 1, 2349.318f, l64_t200 * normal, l64_t200},
      {"L64T200N65", 1, 2637.020f, l64_t200 * normal, l64_t200},
      {"L64T200N68", 1, 3135.963f, l64_t200 * normal, l64_t200},
      {"L64T200N70", 1, 3520.000f, l64_t200 * normal, l64_t200},
      {"L64T200N72", 1, 3951.066f, l64_t200 * normal, l64_t200},
      {"L64T200N76", 1, 4978.032f, l64_t200 * normal, l64_t200},
      {"L64T200N80", 1, 6271.927f, l64_t200 * normal, l64_t200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.music);
    const Music m = parse_music(c.music);
    // An assertion that ends the test, since the lines below read the first tone and an empty list
    // has none.
    ASSERT_EQ(m.tones.size(), c.tone_count);
    EXPECT_NEAR(m.tones[0].frequency_hz, c.first_hz, 0.01);
    EXPECT_NEAR(m.tones[0].sound_s, c.first_sound_s, 1e-9);
    EXPECT_NEAR(total_length(m), c.total_s, 1e-9);
  }
}

TEST(Music, TheMenuTuneRisesBySemitonesAndLeavesBackgroundLegatoSettings) {
  // The B after the first M is taken as the background mode and not as a note, and the lower case
  // t works like T. The tune therefore starts with the C after O5.
  const Music m = parse_music("MBt255MLL64O5CC#DD#EFF#GG#AA#B");
  // Neighbouring notes are compared by ratio, as a semitone is the same factor everywhere, about
  // 1.0595, while the step in Hz grows with the pitch.
  for (std::size_t i = 1; i < m.tones.size(); ++i)
    EXPECT_NEAR(m.tones[i].frequency_hz / m.tones[i - 1].frequency_hz, std::pow(2.0, 1.0 / 12), 1e-5);
  EXPECT_NEAR(m.tones.back().frequency_hz, note_frequency(72), 0.01);
  EXPECT_EQ(m.tones.back().gap_s, 0.0);
  EXPECT_EQ(m.settings, (MusicSettings{5, 64, 255, Articulation::legato, true}));
  // A later single note keeps them: legato, so no gap.
  const Music note = parse_music("L64T200N46", m.settings);
  EXPECT_EQ(note.tones[0].gap_s, 0.0);
  EXPECT_TRUE(note.settings.background);
}

TEST(Music, NotesLengthsRestsAndArticulation) {
  struct Case {
    const char* music;
    float first_hz;
    double first_sound_s;
    double first_gap_s;
  };
  // The dotted cases follow from the plain ones: "O2A8." lasts 0.25 x 1.5 = 0.375 s, of which 7/8,
  // or 0.328125 s, sounds and 0.046875 s is gap. Rests have no gap, so "N0" keeps its full 0.5 s
  // in the sound field.
  const Case cases[] = {
      {"N34", 440.0f, 0.4375, 0.0625},      // quarter note at tempo 120: 0.5 s, 7/8 of it sounding
      {"N0", 0.0f, 0.5, 0.0},               // N0 is a rest
      {"O2A", 440.0f, 0.4375, 0.0625},      // 12 x 2 + 9 + 1 = 34
      {"A", 1760.0f, 0.4375, 0.0625},       // default octave 4: note 58
      {"O2A#", 466.1638f, 0.4375, 0.0625},  // sharp
      {"O2A+", 466.1638f, 0.4375, 0.0625},
      {"O2B-", 466.1638f, 0.4375, 0.0625},  // flat
      {"O2A8", 440.0f, 0.21875, 0.03125},   // its own length
      {"O2A8.", 440.0f, 0.328125, 0.046875},
      {"L2N34..", 440.0f, 1.96875, 0.28125},  // 1 s x 1.5 x 1.5
      {"T60MLN34", 440.0f, 1.0, 0.0},
      {"MSN34", 440.0f, 0.375, 0.125},
      {"P8", 0.0f, 0.25, 0.0},
      {"o2 a", 440.0f, 0.4375, 0.0625},  // lower case and spaces
      {"O3<A", 440.0f, 0.4375, 0.0625},
      {"O1>A", 440.0f, 0.4375, 0.0625},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.music);
    const Music m = parse_music(c.music);
    ASSERT_EQ(m.tones.size(), 1u);
    EXPECT_NEAR(m.tones[0].frequency_hz, c.first_hz, 0.01);
    EXPECT_NEAR(m.tones[0].sound_s, c.first_sound_s, 1e-9);
    EXPECT_NEAR(m.tones[0].gap_s, c.first_gap_s, 1e-9);
  }
  EXPECT_NEAR(note_frequency(46), 880.0f, 1e-3);
  EXPECT_NEAR(note_frequency(1), 440.0 * std::pow(2.0, -33.0 / 12), 1e-4);
}

TEST(Music, StringsOutsideTheLanguageAreRefused) {
  // Several of these are one step outside a limit: "N85" is past note 84, "O0C-" comes to note 0
  // and "O6B#" to 72 + 11 + 1 + 1 = 85. "M", "N" and "T" end before the letter or number they
  // need.
  for (const char* music :
       {"X", "N85", "O7", "L0", "L65", "T31", "T256", "MX", "M", "P0", "N", "O0C-", "O6B#", "C65", "T"}) {
    SCOPED_TRACE(music);
    EXPECT_THROW(parse_music(music), BadMusic);
  }
}

TEST(Music, ToneForTicksUsesTheClockRate) {
  const Tone t = tone_for_ticks(800, 0.182f);
  EXPECT_EQ(t.frequency_hz, 800);
  EXPECT_NEAR(t.sound_s, 0.182 / 18.2065, 1e-9);  // about 10 ms
  EXPECT_EQ(t.gap_s, 0);
}

}  // namespace
}  // namespace zq
