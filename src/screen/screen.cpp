/*
 * Fills and reads the grid of cells behind the text screen. Single characters and blanked areas
 * take the current colours, while the key labels use fixed ones. Clearing and scrolling stop at
 * the last text row, so a label row that is on survives both. Readers turn the stored codes back
 * into UTF-8.
 */
#include "screen/screen.h"

#include "text/cp437.h"

namespace zq {

Cell Screen::blank_cell() const {
  // Foregrounds 16..31 mean blinking: 20 becomes colour 4 with blink set.
  return Cell{' ', static_cast<uint8_t>(foreground & 15), static_cast<uint8_t>(background & 7),
              foreground >= 16};
}

void Screen::clear() {
  Cell blank = blank_cell();
  blank.blink = false;
  for (int row = 1; row <= last_text_row(); ++row)
    for (auto& cell : cells[row - 1]) cell = blank;
  cursor_row = 1;
  cursor_column = 1;
}

void Screen::put(int row, int column, uint8_t ch) {
  Cell cell = blank_cell();
  cell.ch = ch;
  at(row, column) = cell;
}

void Screen::scroll_text_area() {
  for (int row = 1; row < last_text_row(); ++row) cells[row - 1] = cells[row];
  Cell blank = blank_cell();
  blank.blink = false;
  for (auto& cell : cells[last_text_row() - 1]) cell = blank;
}

// The PC shows each function key as its number followed by a label of up to
// six characters, in the label colours (black on white).
void Screen::draw_key_labels() {
  auto& row = cells[key_label_row - 1];
  for (auto& cell : row) cell = Cell{' ', 7, 0, false};
  if (!key_labels_on) return;
  int column = 0;
  // Keys 1 to 9 take 1 + 6 + 1 columns, 72 together; key 10 takes 2 + 6, which fills column 80, so
  // its closing gap is skipped.
  for (int n = 1; n <= key_label_count && column < screen_columns; ++n) {
    std::string number = std::to_string(n);
    for (char c : number)
      if (column < screen_columns) row[column++] = Cell{static_cast<uint8_t>(c), 7, 0, false};
    std::string label = utf8_to_cp437(key_labels[n - 1]);
    label.resize(6, ' ');
    for (char c : label)
      if (column < screen_columns) row[column++] = Cell{static_cast<uint8_t>(c), 0, 7, false};
    if (column < screen_columns) row[column++] = Cell{' ', 7, 0, false};
  }
}

std::string Screen::text_at(int row, int column, int length) const {
  std::string cp;
  for (int c = column; c < column + length && c <= screen_columns; ++c)
    cp += static_cast<char>(at(row, c).ch);
  return cp437_to_utf8(cp);
}

std::string Screen::text_under(int row, int column, std::string_view expected) const {
  // Counted after conversion, since a character of several UTF-8 bytes fills one cell.
  return text_at(row, column, static_cast<int>(utf8_to_cp437(expected).size()));
}

std::string Screen::row_text(int row) const { return text_at(row, 1, screen_columns); }

}  // namespace zq
