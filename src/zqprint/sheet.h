#pragma once
// The sheets the system's PDF documents are printed on: Letter, or A4 where that is the paper.

namespace zq::zqprint {

enum class SheetSize { letter, a4 };

// In PostScript points, portrait.
struct SheetDimensions {
  double width_pt, height_pt;
};
constexpr SheetDimensions sheet_dimensions(SheetSize size) {
  return size == SheetSize::letter ? SheetDimensions{612, 792} : SheetDimensions{595.2756, 841.8898};
}

}  // namespace zq::zqprint
