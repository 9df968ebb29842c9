/*
 * Turns a setting into a tone output, falling back to a silent one with the reason in `problem`
 * when it cannot be followed. Callers thus get an output either way.
 */
#include "platform/sound/sound_setting.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/sound/silent_output.h"
#include "platform/sound/wav_output.h"
#ifdef ZQ_HAVE_ALSA
#include "platform/sound/alsa_output.h"
#endif

namespace zq {

namespace {

ToneOutputChoice silent_because(std::string problem) {
  return {std::make_unique<SilentOutput>(), std::move(problem)};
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

ToneOutputChoice tone_output_for(std::string_view setting) {
  constexpr std::string_view wav_prefix = "wav:";
  if (setting.empty() || setting == "silent") return {std::make_unique<SilentOutput>(), ""};
  // "wav:" alone has no path: its 4 characters are not more than the prefix's 4, so it ends at the
  // last return.
  if (setting.starts_with(wav_prefix) && setting.size() > wav_prefix.size()) {
    const std::string path(setting.substr(wav_prefix.size()));
    return opened([&] { return std::make_unique<WavOutput>(path); });
  }
  if (setting == "alsa") {
#ifdef ZQ_HAVE_ALSA
    return opened([] { return std::make_unique<AlsaOutput>(); });
#else
    return silent_because("ZEPHRAX_SOUND=alsa: this build has no ALSA sound; the run is silent");
#endif
  }
  return silent_because("ZEPHRAX_SOUND is none of silent, wav:PATH, alsa; the run is silent");
}

ToneOutputChoice tone_output_from_environment() {
  const char* setting = std::getenv("ZEPHRAX_SOUND");
  // getenv gives null when unset, which a string_view cannot be built from.
  return tone_output_for(setting ? setting : "");
}

}  // namespace zq
