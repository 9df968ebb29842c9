#pragma once
// The seven programs of the system.

#include <optional>
#include <string_view>

namespace zq {

enum class ProgramId { start, meteo, projection, field, crosswind, track, guide };

inline constexpr ProgramId all_programs[] = {ProgramId::start, ProgramId::meteo,     ProgramId::projection,
                                             ProgramId::field, ProgramId::crosswind, ProgramId::track,
                                             ProgramId::guide};

// "ZQSTART", "ZQMETEO", ...: also the caller name a program records for help.
std::string_view program_name(ProgramId id);
std::optional<ProgramId> program_named(std::string_view name);

}  // namespace zq
