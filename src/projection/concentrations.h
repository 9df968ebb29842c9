#pragma once
// What the dose projection does with the concentration step, and the protective
// action each projected concentration calls for.

#include <array>
#include <cstdint>
#include <string_view>

#include "accidents/design_basis.h"
#include "dispersion/concentration.h"
#include "dispersion/release_level.h"
#include "record/record.h"

namespace zq::projection {

using dispersion::ReleaseLevel;

// What the concentration step does with the source in the record.
enum class Computation {
  ground,          // compute with table_a, and show the ground result
  elevated,        // compute with table_b, and show the elevated result
  field_sampling,  // no computation: ZQFIELD is to back-calculate the source
  stored,          // no computation: show the elevated result with the concentrations already stored
};

// By the release height chosen in the method menu, else by the design-basis accident, else by
// field sampling.
Computation choose_computation(const SharedRecord& record);

enum class ProtectiveAction { none, shelter, evacuate };

// None below the IDLH; at or above it Shelter for a release shorter than 2.5 hours, Evacuate otherwise.
ProtectiveAction protective_action(float concentration_ppm, int16_t idlh_ppm, float release_duration_h);

// The action as the result table writes it: "   None  ", "  Shelter ", " Evacuate".
std::string_view action_text(ProtectiveAction action);

}  // namespace zq::projection
