#pragma once
// The tone output named by ZEPHRAX_SOUND: unset or "silent" plays nothing,
// "wav:PATH" writes a sound file, "alsa" plays on the sound card.

#include <memory>
#include <string>
#include <string_view>

#include "sound/sound.h"

namespace zq {

struct ToneOutputChoice {
  std::unique_ptr<ToneOutput> output;  // silent when the setting could not be followed
  std::string problem;                 // why not, for a line on standard error; empty when all is well
};

ToneOutputChoice tone_output_for(std::string_view setting);
ToneOutputChoice tone_output_from_environment();

}  // namespace zq
