#pragma once
// The foreground colours the dose-projection screens use in colour style.

namespace zq::projection {

inline constexpr int cyan = 3;
inline constexpr int red = 4;
inline constexpr int brown = 6;
inline constexpr int white = 7;
inline constexpr int yellow = 14;

}  // namespace zq::projection
