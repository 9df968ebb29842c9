#include "platform/sound/wav_output.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/sound/silent_output.h"
#include "platform/sound/sound_setting.h"
#include "testing/file_contents.h"
#include "testing/temporary_directory.h"

namespace zq {
namespace {

struct TempDir {
  // Declared before `path`, which is initialised from it; the directory has to exist first.
  const testing::TemporaryDirectory holder{"zephrax-wav"};
  const std::filesystem::path path = holder.path();
};

uint32_t u32(const std::string& b, std::size_t at) {
  uint32_t v = 0;
  // The lowest byte comes first in the file, so the loop starts from the highest.
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return v;
}

std::vector<int16_t> samples_of(const std::string& wav) {
  std::vector<int16_t> out;
  // Samples start after the 44-byte header; an odd byte at the end is left out.
  for (std::size_t at = 44; at + 1 < wav.size(); at += 2)
    out.push_back(
        static_cast<int16_t>(static_cast<uint8_t>(wav[at]) | static_cast<uint8_t>(wav[at + 1]) << 8));
  return out;
}

// The fundamental of a stretch of square wave: rising edges per second.
double measured_frequency(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
  int rising = 0;
  std::size_t first = 0, last = 0;
  // The zeros of a gap are neither below nor above 0, so going into or out of silence counts as no
  // edge.
  for (std::size_t i = from + 1; i < to; ++i)
    if (s[i - 1] < 0 && s[i] > 0) {
      if (rising++ == 0) first = i;
      last = i;
    }
  // N rising edges enclose N - 1 periods, so the stretch must hold at least two.
  return (rising - 1) * static_cast<double>(sample_rate_hz) / static_cast<double>(last - first);
}

TEST(WavOutput, TheFileHoldsTheNotesAtTheirPitchAndLength) {
  TempDir dir;
  const auto path = dir.path / "tunes.wav";
  {
    Sound sound(std::make_unique<WavOutput>(path), 0.0);
    sound.play("T120L4O2A");     // 440 Hz for 7/8 of half a second, then silence
    sound.tone(1000, 18.2065f);  // 1000 Hz for one second
    sound.play("L64T200N46");    // the demonstration's drift note, 880 Hz
    sound.wait_until_quiet();
  }
  const std::string wav = testing::file_contents(path);
  ASSERT_GE(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(u32(wav, 24), 44100u);
  EXPECT_EQ(u32(wav, 4), wav.size() - 8);
  EXPECT_EQ(u32(wav, 40), wav.size() - 44);

  const std::vector<int16_t> s = samples_of(wav);
  const std::size_t note = 22050 * 7 / 8, gap = 22050 / 8, second = 44100;
  ASSERT_NEAR(static_cast<double>(s.size()), note + gap + second + 827, 2);
  EXPECT_NEAR(measured_frequency(s, 0, note), 440.0, 1.0);
  for (std::size_t i = note + 1; i < note + gap - 1; ++i) ASSERT_EQ(s[i], 0) << i;
  EXPECT_NEAR(measured_frequency(s, note + gap, note + gap + second), 1000.0, 1.0);
  EXPECT_NEAR(measured_frequency(s, note + gap + second, s.size()), 880.0, 15.0);
}

TEST(SoundSetting, ChoosesTheOutputOrSaysWhyItIsSilent) {
  TempDir dir;
  using Output = SoundChoice::Output;
  EXPECT_TRUE(dynamic_cast<Silence*>(tone_output_for({}).output.get()));
  EXPECT_EQ(tone_output_for({}).problem, "");

  const auto wav = tone_output_for({Output::wav_file, dir.path / "a.wav"});
  EXPECT_TRUE(dynamic_cast<WavOutput*>(wav.output.get()));
  EXPECT_EQ(wav.problem, "");
  EXPECT_TRUE(std::filesystem::exists(dir.path / "a.wav"));

  const auto missing = tone_output_for({Output::wav_file, dir.path / "no" / "such.wav"});
  EXPECT_TRUE(dynamic_cast<Silence*>(missing.output.get()));
  EXPECT_NE(missing.problem.find("the run is silent"), std::string::npos);
  EXPECT_EQ(missing.problem.find(dir.path.string()), std::string::npos);  // the setting is not echoed
  // The sound card where there is one; otherwise silence and the reason.
  const auto alsa = tone_output_for({Output::sound_card, {}});
  ASSERT_TRUE(alsa.output);
  EXPECT_EQ(alsa.problem.empty(), dynamic_cast<Silence*>(alsa.output.get()) == nullptr);
}

}  // namespace
}  // namespace zq
