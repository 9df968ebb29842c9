/*
 * Turns program ids into names and back, with the switch in program_name serving both directions.
 */
#include "record/program_id.h"

namespace zq {

std::string_view program_name(ProgramId id) {
  switch (id) {
    case ProgramId::start:
      return "ZQSTART";
    case ProgramId::meteo:
      return "ZQMETEO";
    case ProgramId::projection:
      return "ZQPROJ";
    case ProgramId::field:
      return "ZQFIELD";
    case ProgramId::crosswind:
      return "ZQCROSS";
    case ProgramId::track:
      return "ZQTRACK";
    case ProgramId::guide:
      return "ZQGUIDE";
  }
  return "";
}

std::optional<ProgramId> program_named(std::string_view name) {
  // The match is exact, case included, and a program left out of all_programs would not be found.
  for (ProgramId id : all_programs)
    if (program_name(id) == name) return id;
  return std::nullopt;
}

}  // namespace zq
