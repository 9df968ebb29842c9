#include "platform/sound/alsa_output.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <stdexcept>

namespace zq {

namespace {
// Small enough that a cut tone stops at once, large enough not to starve between tones.
constexpr unsigned latency_us = 50000;

// The library's own messages would land on the terminal; a failure is reported once, by the caller.
void quiet(const char*, int, const char*, int, const char*, ...) {}

// The ALSA library is loaded only by a run that asks for the sound card: every other run starts
// without it, and a machine without it still runs, silent.
struct Alsa {
  decltype(&snd_lib_error_set_handler) set_error_handler;
  decltype(&snd_pcm_open) open;
  decltype(&snd_pcm_set_params) set_params;
  decltype(&snd_strerror) error_text;
  decltype(&snd_pcm_close) close;
  decltype(&snd_pcm_drain) drain;
  decltype(&snd_pcm_writei) write;
  decltype(&snd_pcm_recover) recover;
  decltype(&snd_pcm_drop) drop;
  decltype(&snd_pcm_prepare) prepare;
};

template <class F>
void find(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  if (!function) throw std::runtime_error(std::string("the ALSA library has no ") + name);
}

// Loaded once, kept to the end of the run.
const Alsa& alsa() {
  static const Alsa loaded = [] {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) throw std::runtime_error(std::string("no ALSA library: ") + dlerror());
    Alsa a{};
    find(library, "snd_lib_error_set_handler", a.set_error_handler);
    find(library, "snd_pcm_open", a.open);
    find(library, "snd_pcm_set_params", a.set_params);
    find(library, "snd_strerror", a.error_text);
    find(library, "snd_pcm_close", a.close);
    find(library, "snd_pcm_drain", a.drain);
    find(library, "snd_pcm_writei", a.write);
    find(library, "snd_pcm_recover", a.recover);
    find(library, "snd_pcm_drop", a.drop);
    find(library, "snd_pcm_prepare", a.prepare);
    return a;
  }();
  return loaded;
}
}  // namespace

AlsaOutput::AlsaOutput() {
  const Alsa& a = alsa();
  a.set_error_handler(quiet);
  int error = a.open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, 0);
  if (error < 0) throw std::runtime_error(std::string("no sound card: ") + a.error_text(error));
  error =
      a.set_params(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, sample_rate_hz, 1, latency_us);
  if (error < 0) {
    a.close(pcm_);
    throw std::runtime_error(std::string("the sound card refuses 16-bit mono: ") + a.error_text(error));
  }
}

AlsaOutput::~AlsaOutput() {
  alsa().drain(pcm_);
  alsa().close(pcm_);
}

// Blocks while the card takes the samples; an underrun between tones is recovered and the rest written.
void AlsaOutput::emit(const Tone& tone) {
  const std::vector<int16_t> samples = wave_.samples(tone);
  std::size_t done = 0;
  while (done < samples.size()) {
    snd_pcm_sframes_t n = alsa().write(pcm_, samples.data() + done, samples.size() - done);
    if (n < 0) n = alsa().recover(pcm_, static_cast<int>(n), 1);
    if (n < 0) return;  // the card went away: this tone is lost, the run goes on
    done += static_cast<std::size_t>(n);
  }
}

void AlsaOutput::cut() {
  alsa().drop(pcm_);
  alsa().prepare(pcm_);
}

}  // namespace zq
