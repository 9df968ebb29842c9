#include "zqprint/pdf_writer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

#include "text/cp437.h"

namespace zq::zqprint {

namespace {

constexpr const char* font_family = "DejaVu Sans Mono";
constexpr double baseline_pt = 9.0;  // below the top of its line: room for the descenders
constexpr double superscript_scale = 0.6;
constexpr double superscript_rise = 0.4;  // of the full size: a raised "o" reads as a degree mark

// One deleter for the three cairo types; the overload is picked by the pointer's type.
struct CairoDestroy {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};
struct PatternDestroy {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, CairoDestroy>;
using Context = std::unique_ptr<cairo_t, CairoDestroy>;
using FontFace = std::unique_ptr<cairo_font_face_t, CairoDestroy>;
using Pattern = std::unique_ptr<FcPattern, PatternDestroy>;

// The font is the one named, never a look-alike fontconfig would put in its place.
FontFace monospaced_font() {
  // Fontconfig wants this order: the configuration's substitutions, then the defaults, then the
  // match. The match is the nearest font installed, hence the comparison of family names after it.
  Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(font_family)));
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result;
  Pattern match(FcFontMatch(nullptr, wanted.get(), &result));
  FcChar8* family = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
      std::string(reinterpret_cast<const char*>(family)) != font_family)
    throw PdfError("the font DejaVu Sans Mono is not installed (Debian package fonts-dejavu-core)");
  return FontFace(cairo_ft_font_face_create_for_pattern(match.get()));
}

// Cairo keeps the first error in the object and ignores later calls on it, so one check after a
// run of drawing calls covers them all.
void check(cairo_status_t status, const std::filesystem::path& file) {
  if (status != CAIRO_STATUS_SUCCESS)
    throw PdfError("cannot write " + file.string() + ": " + cairo_status_to_string(status));
}

class PageDrawing {
 public:
  // The font face must already be set on the context, because "M" is measured in it. An advance of
  // 0.6 at size 1 would give 7.2 / 0.6 = 12 points.
  PageDrawing(cairo_t* cr, const SheetLayout& layout) : cr_(cr), layout_(layout) {
    // The size at which one character is one column wide.
    cairo_set_font_size(cr_, 1);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, "M", &extents);
    size_ = column_pitch_pt / extents.x_advance;
  }

  void draw(const Page& page) {
    for (std::size_t line = 0; line < page.lines.size(); ++line)
      for (int column = 0; column < page_columns; ++column)
        if (page.lines[line][column].inked()) draw(page.lines[line][column], static_cast<int>(line), column);
  }

 private:
  void draw(const Cell& cell, int line, int column) {
    const double width = cell.wide ? 2 : 1;
    const double scale = cell.superscript ? superscript_scale : 1;
    // On Letter, column 10 begins at 18 + 72 = 90 points. The last line's baseline is at 65 * 12 +
    // 9 = 789, just inside the 792 of the sheet.
    double x = layout_.left_pt + column * column_pitch_pt;
    double y = layout_.top_pt + line * line_pitch_pt + baseline_pt;
    if (cell.superscript) {
      x += column_pitch_pt * width * (1 - scale) / 2;  // the small character in the middle of its cell
      // Cairo's y grows downwards, so raising the character means subtracting.
      y -= size_ * superscript_rise;
    }
    cairo_matrix_t matrix;
    // Replaces the size set for measuring. Only the horizontal scale is doubled for a wide
    // character; its height stays that of the others.
    cairo_matrix_init_scale(&matrix, size_ * scale * width, size_ * scale);
    cairo_set_font_matrix(cr_, &matrix);
    const Rgb colour = ribbon_rgb(cell.ribbon);
    cairo_set_source_rgb(cr_, colour.red, colour.green, colour.blue);
    std::string utf8;
    append_utf8(utf8, cp437_glyph(cell.code));
    cairo_move_to(cr_, x, y);
    cairo_show_text(cr_, utf8.c_str());
  }

  cairo_t* cr_;
  SheetLayout layout_;
  double size_;
};

}  // namespace

SheetLayout sheet_layout(SheetSize size) {
  const auto [width, height] = sheet_dimensions(size);
  return {width, height, (width - page_columns * column_pitch_pt) / 2,
          (height - page_lines * line_pitch_pt) / 2};
}

Rgb ribbon_rgb(uint8_t ribbon) {
  switch (ribbon) {
    case 1:
      return {0.80, 0.00, 0.50};  // magenta
    case 2:
      return {0.00, 0.55, 0.80};  // cyan
    case 5:
      return {0.95, 0.45, 0.00};  // orange
    // Black, also for codes that have no colour of their own here.
    default:
      return {0, 0, 0};
  }
}

namespace {

// Draws the pages onto a PDF surface and finishes it; `where` names the output in errors.
void render(cairo_surface_t* surface, const std::vector<const Page*>& pages, const SheetLayout& layout,
            const FontFace& font, const std::string& title, const std::filesystem::path& where) {
  // A surface that could not be created is returned in an error state, not as null, so this is
  // where an unwritable file is first noticed.
  check(cairo_surface_status(surface), where);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "zqprint");
  Context cr(cairo_create(surface));
  cairo_set_font_face(cr.get(), font.get());
  PageDrawing drawing(cr.get(), layout);
  for (const Page* page : pages) {
    drawing.draw(*page);
    // Emits the page and starts a clean one; an ejected blank page thus still gets its sheet.
    cairo_show_page(cr.get());
  }
  check(cairo_status(cr.get()), where);
  // Finishing writes out the rest of the document, so errors of those last writes show only in the
  // check after it.
  cairo_surface_finish(surface);
  check(cairo_surface_status(surface), where);
}

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void write_pdf(const std::vector<const Page*>& pages, SheetSize size, const std::filesystem::path& file) {
  if (pages.empty()) throw PdfError("no page has been printed yet");
  // The font is found before the surface opens the file, so a missing font leaves an existing file
  // untouched.
  const FontFace font = monospaced_font();
  const SheetLayout layout = sheet_layout(size);
  Surface surface(cairo_pdf_surface_create(file.c_str(), layout.width_pt, layout.height_pt));
  render(surface.get(), pages, layout, font, "ZEPHRAX printout", file);
}

std::string pdf_document(const std::vector<const Page*>& pages, SheetSize size, const std::string& title) {
  if (pages.empty()) throw PdfError("no page has been printed yet");
  const FontFace font = monospaced_font();
  const SheetLayout layout = sheet_layout(size);
  // Declared before the surface, which appends to it through the callback, so that it outlives the
  // surface. render() has finished the surface by the return, and the string is complete.
  std::string document;
  Surface surface(
      cairo_pdf_surface_create_for_stream(append_to_string, &document, layout.width_pt, layout.height_pt));
  render(surface.get(), pages, layout, font, title, "the PDF document");
  return document;
}

}  // namespace zq::zqprint
