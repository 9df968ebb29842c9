#include "platform/sound/alsa_output.h"

#include <alsa/asoundlib.h>

#include <stdexcept>

namespace zq {

namespace {
// Small enough that a cut tone stops at once, large enough not to starve between tones.
constexpr unsigned latency_us = 50000;

// The library's own messages would land on the terminal; a failure is reported once, by the caller.
void quiet(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

AlsaOutput::AlsaOutput() {
  snd_lib_error_set_handler(quiet);
  int error = snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, 0);
  if (error < 0) throw std::runtime_error(std::string("no sound card: ") + snd_strerror(error));
  error = snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, sample_rate_hz, 1,
                             latency_us);
  if (error < 0) {
    snd_pcm_close(pcm_);
    throw std::runtime_error(std::string("the sound card refuses 16-bit mono: ") + snd_strerror(error));
  }
}

AlsaOutput::~AlsaOutput() {
  snd_pcm_drain(pcm_);
  snd_pcm_close(pcm_);
}

// Blocks while the card takes the samples; an underrun between tones is recovered and the rest written.
void AlsaOutput::emit(const Tone& tone) {
  const std::vector<int16_t> samples = wave_.samples(tone);
  std::size_t done = 0;
  while (done < samples.size()) {
    snd_pcm_sframes_t n = snd_pcm_writei(pcm_, samples.data() + done, samples.size() - done);
    if (n < 0) n = snd_pcm_recover(pcm_, static_cast<int>(n), 1);
    if (n < 0) return;  // the card went away: this tone is lost, the run goes on
    done += static_cast<std::size_t>(n);
  }
}

void AlsaOutput::cut() {
  snd_pcm_drop(pcm_);
  snd_pcm_prepare(pcm_);
}

}  // namespace zq
