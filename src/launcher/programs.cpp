/*
 * Ties each program id to the function that builds its program and to its error policy, in two
 * separate switches, so a new id needs a case in both.
 */
#include "launcher/programs.h"

#include "crosswind/crosswind_program.h"
#include "field/field_program.h"
#include "guide/guide_program.h"
#include "meteo/meteo_program.h"
#include "projection/projection_program.h"
#include "start/start_program.h"
#include "track/track_program.h"

namespace zq {

namespace {
// Each instance has the signature of ProgramFactory, so its address serves as a plain function
// pointer; a new program is built at each call, none when the factory is looked up.
template <class P>
std::unique_ptr<Program> make(Context& context) {
  return std::make_unique<P>(context);
}
}  // namespace

ProgramFactory program_factory(ProgramId id) {
  switch (id) {
    case ProgramId::start:
      return make<start::StartProgram>;
    case ProgramId::meteo:
      return make<meteo::MeteoProgram>;
    case ProgramId::projection:
      return make<projection::ProjectionProgram>;
    case ProgramId::field:
      return make<field::FieldProgram>;
    case ProgramId::crosswind:
      return make<crosswind::CrosswindProgram>;
    case ProgramId::track:
      return make<track::TrackProgram>;
    case ProgramId::guide:
      return make<guide::GuideProgram>;
  }
  // Reached by an id without a case, which program_installed then reports as not installed.
  return nullptr;
}

bool program_installed(ProgramId id) { return program_factory(id) != nullptr; }

// The policies belong to the programs' namespaces, not to a Program object, so none need exist
// here.
const ErrorPolicy& error_policy_of(ProgramId id) {
  switch (id) {
    case ProgramId::start:
      return start::error_policy;
    case ProgramId::meteo:
      return meteo::error_policy;
    case ProgramId::projection:
      return projection::error_policy;
    case ProgramId::field:
      return field::error_policy;
    case ProgramId::crosswind:
      return crosswind::error_policy;
    case ProgramId::track:
      return track::error_policy;
    case ProgramId::guide:
      return guide::error_policy;
  }
  // A reference cannot be null, so an id without a case gets the policy of start.
  return start::error_policy;
}

}  // namespace zq
