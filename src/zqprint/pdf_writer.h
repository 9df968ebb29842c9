#pragma once
// The paper as a PDF document: one PDF page per printed page, the 80 x 66
// character grid at 10 characters and 6 lines per inch in the middle of a
// Letter or A4 sheet, in DejaVu Sans Mono, each character in its ribbon colour,
// double-width characters drawn twice as wide, superscripts small and raised.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "zqprint/paper.h"
#include "zqprint/sheet.h"

namespace zq::zqprint {

struct PdfError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The layout, in PostScript points, for the tests that look at the rendered pages.
inline constexpr double column_pitch_pt = 72.0 / 10;
inline constexpr double line_pitch_pt = 72.0 / 6;
struct SheetLayout {
  double width_pt, height_pt;
  double left_pt, top_pt;  // where the character grid begins
};
SheetLayout sheet_layout(SheetSize size);

struct Rgb {
  double red, green, blue;
};
// The colour of a ribbon colour code on the page.
Rgb ribbon_rgb(uint8_t ribbon);

// Throws PdfError when the font is missing or the file cannot be written.
void write_pdf(const std::vector<const Page*>& pages, SheetSize size, const std::filesystem::path& file);
// The same document in memory, with `title` in its metadata (for a print job).
std::string pdf_document(const std::vector<const Page*>& pages, SheetSize size, const std::string& title);

}  // namespace zq::zqprint
