#pragma once
// The accident-sequence demonstration of the help menu's topic 7: the plant
// drawn and labelled, the story of an accident told in captions while the
// stack smokes and the processing building churns and bursts, the siren, the
// release, and the plume drifting downwind on a two-second timer.

#include "record/record.h"
#include "screen/console.h"
#include "sound/sound.h"

namespace zq::guide {

// Every pause of the demonstration is counted in flicker steps of the heating
// tower's flame. A step lasts 30 counts (4.5 ms at time scale 1), so the whole
// sequence takes about two and a half minutes.
inline constexpr long counts_per_flicker_step = 30;

// Plays the demonstration and returns when it is over (or a key ended it at
// one of its key checks); the menu then comes back.
void run_demonstration(Console& console, Sound& sound, const SharedRecord& record);

}  // namespace zq::guide
