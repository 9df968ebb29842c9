#include "platform/sound/sound_setting.h"

#include <stdexcept>

#include "platform/sound/silent_output.h"
#include "platform/sound/wav_output.h"
#ifdef ZQ_HAVE_ALSA
#include "platform/sound/alsa_output.h"
#endif

namespace zq {

namespace {

ToneOutputChoice silent_because(std::string problem) {
  return {std::make_unique<Silence>(), std::move(problem)};
}

template <class Make>
ToneOutputChoice opened(Make make) {
  // Only a std::runtime_error becomes silence; other exceptions pass through.
  try {
    return {make(), ""};
  } catch (const std::runtime_error& e) {
    return silent_because(std::string(e.what()) + "; the run is silent");
  }
}

}  // namespace

ToneOutputChoice tone_output_for(const SoundChoice& choice) {
  switch (choice.output) {
    case SoundChoice::Output::silent:
      break;
    case SoundChoice::Output::wav_file:
      return opened([&] { return std::make_unique<WavOutput>(choice.wav_file.string()); });
    case SoundChoice::Output::sound_card:
#ifdef ZQ_HAVE_ALSA
      return opened([] { return std::make_unique<AlsaOutput>(); });
#else
      return silent_because("sound alsa: this build has no ALSA sound; the run is silent");
#endif
  }
  return {std::make_unique<Silence>(), ""};
}

}  // namespace zq
