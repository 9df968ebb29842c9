#pragma once
// What a field-sampling team reports, as the operator gives it.

namespace zq::field {

enum class Method { air_sample, detector_tube };

struct FieldSample {
  Method method;
  float reading_ppm;
  float distance_miles;
  int band;  // of the distance
};

}  // namespace zq::field
