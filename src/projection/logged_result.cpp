/*
 * Gathers what a result screen states from the record and the release height: the title with its
 * variant, and one action for each stored concentration. The concentrations are read, not
 * computed, so they must be in the record first.
 */
#include "projection/logged_result.h"

#include "projection/concentrations.h"
#include "projection/result_screens.h"

namespace zq::projection {

namespace {
std::string_view variant_name(TitleVariant variant) {
  switch (variant) {
    case TitleVariant::field_data:
      return "field data";
    case TitleVariant::default_values:
      return "default values";
    case TitleVariant::plain:
      return "plain";
  }
  return "plain";
}
}  // namespace

ShownResult shown_result(const SharedRecord& record, ReleaseLevel height) {
  const TitleVariant variant = title_variant(record);
  ShownResult shown{ProgramId::projection,
                    height == ReleaseLevel::elevated,
                    variant_name(variant),
                    result_title(height, variant).text,
                    {},
                    std::nullopt};
  // The action texts are taken with their padding, "  Shelter " for instance, in the order of the
  // concentrations.
  const Concentrations& concentrations = record.conc;
  for (std::size_t d = 0; d < concentrations.size(); ++d)
    shown.actions[d] =
        action_text(protective_action(concentrations[d], record.idlh_ppm, record.release_duration_h));
  return shown;
}

}  // namespace zq::projection
