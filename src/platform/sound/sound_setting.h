#pragma once
// The tone output the sound setting chooses: silence, a sound file or the sound card.

#include <memory>
#include <string>

#include "platform/settings/settings.h"
#include "sound/sound.h"

namespace zq {

struct ToneOutputChoice {
  std::unique_ptr<ToneOutput> output;  // silent when the setting could not be followed
  std::string problem;                 // why not, for a line on standard error; empty when all is well
};

ToneOutputChoice tone_output_for(const SoundChoice& choice);

}  // namespace zq
