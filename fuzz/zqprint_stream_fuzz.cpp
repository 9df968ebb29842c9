// The printer-stream reader on any bytes: it never crashes, keeps everything on
// the page, and what it shows of a stream while it grows is how the whole stream
// begins (what zqprint --follow relies on).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "zqprint/stream_reader.h"
#include "zqprint/text_writer.h"

namespace {

using namespace zq::zqprint;

void require(bool holds) {
  if (!holds) std::abort();
}

void check_paper(const Paper& paper, std::size_t size) {
  require(!paper.pages.empty() && !paper.pages.back().ended);
  require(paper.head_line >= 0 && paper.head_line <= page_lines);
  require(!paper.error || paper.error->offset < size);
  require(paper.held_back <= size);
  for (const Page& page : paper.pages) {
    require(page.lines.size() <= static_cast<std::size_t>(page_lines));
    for (const Line& line : page.lines) {
      require(!line.front().covered && !line.back().wide);
      for (int c = 0; c + 1 < page_columns; ++c) require(line[c].wide == line[c + 1].covered);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Paper whole = read_stream(bytes);
  check_paper(whole, size);
  const std::vector<std::string> text = text_lines(whole);

  const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  const Paper so_far = read_stream(bytes.substr(0, cut), StreamEnd::may_grow);
  check_paper(so_far, cut);
  const std::vector<std::string> shown = text_lines(so_far, TextExtent::finished_lines);
  if (!whole.error)
    require(shown.size() <= text.size() && std::equal(shown.begin(), shown.end(), text.begin()));
  return 0;
}
