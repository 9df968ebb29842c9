#pragma once
// The unit factors every calculation shares.

namespace zq::units {

// A gas's litres per mole at the plant's conditions: ppm = g/m3 x (24.5 / molecular weight) x 1000.
inline constexpr double litres_per_mole = 24.5;
// Parts per million against parts per thousand (ppm from g/m3 x l/mol / mol weight).
inline constexpr double per_thousand = 1000.0;
// Wind speeds are typed in mph and stored in m/s.
inline constexpr float ms_per_mph = 0.447f;
// Release rates are typed in lb/sec and stored in g/s.
inline constexpr float grams_per_pound = 454.54f;

}  // namespace zq::units
