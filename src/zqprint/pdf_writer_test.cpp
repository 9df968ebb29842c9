#include "zqprint/pdf_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/golden_reports.h"
#include "testing/temporary_directory.h"
#include "zqprint/stream_reader.h"
#include "zqprint/text_writer.h"

namespace zq::zqprint {
namespace {

// The standard output of a command.
std::string output_of(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  // A count of 0 is the end of the pipe; a shorter last block appends only the n bytes read.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  pclose(pipe);
  return output;
}

// The characters other than blanks, in order, with the raised forms as the characters printed.
std::string printed_characters(std::string_view text) {
  std::string characters;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // The degree sign is two bytes in UTF-8: the extra step passes the first and the loop's own
    // step the second, so "62 °F" becomes "62oF" whichever form the PDF holds.
    if (text.substr(at).starts_with("°")) {
      characters += 'o';
      ++at;
    } else if (!std::isspace(static_cast<unsigned char>(text[at]))) {
      characters += text[at];
    }
  }
  return characters;
}

class PdfWriter : public ::testing::Test {
 protected:
  // Every printed report of the system, one after the other as a run prints them.
  std::filesystem::path write_every_report(SheetSize size = SheetSize::letter) {
    // The reports are joined before reading, so page breaks come only from the reports' own bytes.
    // The paper is kept in paper_ for tests that compare it with the PDF.
    std::string stream;
    for (const golden::Report& report : golden::reports) stream += report.print();
    paper_ = read_stream(stream);
    const std::filesystem::path pdf = directory_ / "reports.pdf";
    write_pdf(paper_.printed_pages(), size, pdf);
    return pdf;
  }

  const testing::TemporaryDirectory temporary_{"zqprint-test"};
  // Initialised from temporary_, so it has to be declared after it.
  const std::filesystem::path directory_ = temporary_.path();
  Paper paper_;
};

TEST_F(PdfWriter, OnePageForEachPrintedPageWithItsText) {
  const std::string pdf = write_every_report().string();
  const std::size_t pages = golden::reports.size();
  // The line end in the pattern closes the number: without it, 1 would also match a count of 12.
  EXPECT_NE(output_of("pdfinfo " + pdf).find("Pages:           " + std::to_string(pages) + "\n"),
            std::string::npos);
  EXPECT_NE(output_of("pdfinfo " + pdf).find("612 x 792 pts (letter)"), std::string::npos);
  const std::vector<std::string> text = text_lines(paper_);
  // Holds only if the last report ejects its page too, as only ejected pages are filled to
  // page_lines. The indexing below relies on it.
  ASSERT_EQ(text.size(), pages * page_lines);
  for (std::size_t page = 0; page < pages; ++page) {
    SCOPED_TRACE(golden::reports[page].name);
    std::string page_text;
    for (int line = 0; line < page_lines; ++line) page_text += text[page * page_lines + line] + "\n";
    const std::string n = std::to_string(page + 1);
    // Page numbers of pdftotext start at 1; the same first and last page picks out one page, and
    // the final dash sends it to standard output.
    const std::string pdf_text = output_of("pdftotext -raw -f " + n + " -l " + n + " " + pdf + " -");
    EXPECT_EQ(printed_characters(pdf_text), printed_characters(page_text));
  }
}

TEST_F(PdfWriter, A4) {
  const std::string pdf = write_every_report(SheetSize::a4).string();
  // 210 x 297 mm in points: 210 / 25.4 * 72 = 595.276 and 297 / 25.4 * 72 = 841.89.
  EXPECT_NE(output_of("pdfinfo " + pdf).find("595.276 x 841.89 pts (A4)"), std::string::npos);
}

TEST_F(PdfWriter, NothingPrintedIsNoDocument) {
  // CR LF moves the head but puts no cell on the page, so there is nothing to write.
  EXPECT_THROW(write_pdf(read_stream("\r\n").printed_pages(), SheetSize::letter, directory_ / "x.pdf"),
               PdfError);
}

// The first page rendered, read back pixel by pixel.
class RenderedPage {
 public:
  static constexpr int dpi = 200;

  explicit RenderedPage(const std::filesystem::path& pdf) {
    const std::filesystem::path ppm = pdf.parent_path() / "page";
    EXPECT_EQ(std::system(("pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile " + pdf.string() +
                           " " + ppm.string())
                              .c_str()),
              0);
    std::ifstream file(ppm.string() + ".ppm", std::ios::binary);
    std::string magic;
    int maximum;
    file >> magic >> width_ >> height_ >> maximum;
    file.get();
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 3);
    file.read(reinterpret_cast<char*>(pixels_.data()), static_cast<std::streamsize>(pixels_.size()));
    layout_ = sheet_layout(SheetSize::letter);
  }

  // When the bitmap could not be opened the width stays 0, which leaves the pixel buffer empty as
  // well.
  bool loaded() const { return width_ > 0 && !pixels_.empty(); }

  // The strongest ink within cells [first, last] of a line (1-based, as the reports count), or white.
  Rgb ink(int line, int first, int last, double from = 0, double to = 1) const {
    Rgb darkest{1, 1, 1};
    for (const auto& [x, y] : pixels_of(line, first, last, from, to)) {
      const Rgb colour = at(x, y);
      if (colour.red + colour.green + colour.blue < darkest.red + darkest.green + darkest.blue)
        darkest = colour;
    }
    return darkest;
  }

 private:
  // Pixels inside the cells, from `from` to `to` of the line's height.
  std::vector<std::pair<int, int>> pixels_of(int line, int first, int last, double from, double to) const {
    const double scale = dpi / 72.0;
    // Cell 1 starts at the margin, so columns 60 to 64 run from 59 to 64 pitches right of it.
    const double left = layout_.left_pt + (first - 1) * column_pitch_pt;
    const double right = layout_.left_pt + last * column_pitch_pt;
    const double top = layout_.top_pt + (line - 1 + from) * line_pitch_pt;
    const double bottom = layout_.top_pt + (line - 1 + to) * line_pitch_pt;
    std::vector<std::pair<int, int>> pixels;
    // Only pixels wholly inside the area count, which keeps a neighbour's ink out: edges at 10.4
    // and 14.7 give pixels 11 to 13.
    for (int y = static_cast<int>(top * scale) + 1; y < static_cast<int>(bottom * scale); ++y)
      for (int x = static_cast<int>(left * scale) + 1; x < static_cast<int>(right * scale); ++x)
        pixels.emplace_back(x, y);
    return pixels;
  }

  Rgb at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {pixels_[i] / 255.0, pixels_[i + 1] / 255.0, pixels_[i + 2] / 255.0};
  }

  int width_ = 0, height_ = 0;
  std::vector<unsigned char> pixels_;
  SheetLayout layout_;
};

void expect_colour(const Rgb& seen, const Rgb& expected) {
  EXPECT_NEAR(seen.red, expected.red, 0.1);
  EXPECT_NEAR(seen.green, expected.green, 0.1);
  EXPECT_NEAR(seen.blue, expected.blue, 0.1);
}

// White sums to 3; the margin forgives a slight tint.
bool is_white(const Rgb& colour) { return colour.red + colour.green + colour.blue > 2.9; }

TEST_F(PdfWriter, TheMeteorologicalReportRendered) {
  const RenderedPage page(write_every_report());
  ASSERT_TRUE(page.loaded());
  struct Word {
    std::string text;
    int line, first, last;
    uint8_t ribbon;
  };
  // Lines and columns count from 1. The nine double-width letters of EMERGENCY take 18 columns, 25
  // to 42.
  const Word words[] = {
      {"Date:", 2, 60, 64, 0},
      {"06-15-1994", 2, 66, 75, 1},
      {"EMERGENCY, twice as wide", 9, 25, 42, 2},
      {"GROUND RELEASE DATA", 17, 8, 26, 1},
      {"ELEVATED RELEASE DATA", 17, 45, 65, 5},
      {"Wind direction", 21, 3, 16, 0},
  };
  for (const Word& word : words) {
    SCOPED_TRACE(word.text);
    expect_colour(page.ink(word.line, word.first, word.last), ribbon_rgb(word.ribbon));
  }
  // Double width: the wide rule of 26 dashes from column 15 reaches column 66 (the last dash
  // is drawn over the two cells from column 65), and no further.
  EXPECT_FALSE(is_white(page.ink(13, 66, 66)));
  EXPECT_TRUE(is_white(page.ink(13, 67, 80)));
  // The raised "o" of the degree mark (column 50) has no ink in the lower half of its line; the F has.
  EXPECT_FALSE(is_white(page.ink(41, 50, 50, 0, 0.5)));
  EXPECT_TRUE(is_white(page.ink(41, 50, 50, 0.5, 1)));
  EXPECT_FALSE(is_white(page.ink(41, 51, 51, 0.5, 1)));
}

}  // namespace
}  // namespace zq::zqprint
