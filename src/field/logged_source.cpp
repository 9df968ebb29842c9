#include "field/logged_source.h"

#include "field/field_screens.h"
#include "record/flags.h"

namespace zq::field {

ShownResult shown_back_calculation(const SharedRecord& record, const FieldSample& sample) {
  const bool air_sample = sample.method == Method::air_sample;
  const ResultLayout& layout = air_sample ? air_sample_result : tube_result;
  return {
      ProgramId::field,
      record.source_method == source_method::elevated,
      "field data",
      layout.heading.text,
      {},
      FieldReading{air_sample ? "air sample" : "detector tube", sample.reading_ppm, sample.distance_miles}};
}

}  // namespace zq::field
