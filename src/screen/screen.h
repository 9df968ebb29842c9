#pragma once
// The virtual 80 x 25 text screen of code page 437 cells: the model every
// program draws on. Backends show it; tests and print_screen read it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zq {

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;
inline constexpr int key_label_row = 25;
inline constexpr int key_label_count = 10;

struct Cell {
  uint8_t ch = ' ';        // code page 437 code
  uint8_t foreground = 7;  // 0..15
  uint8_t background = 0;  // 0..7
  bool blink = false;
  bool operator==(const Cell&) const = default;
};

struct Screen {
  std::array<std::array<Cell, screen_columns>, screen_rows> cells{};
  int cursor_row = 1;           // 1-based
  int cursor_column = 1;        // 1-based; 81 after a text that ended at column 80
  bool cursor_visible = false;  // on while a line is being typed
  int foreground = 7;           // 0..31, 16 and above blink
  int background = 0;
  int border = 0;
  bool key_labels_on = false;
  std::array<std::string, key_label_count> key_labels{};

  Cell& at(int row, int column) { return cells[row - 1][column - 1]; }
  const Cell& at(int row, int column) const { return cells[row - 1][column - 1]; }
  // Last row that text may use: row 25 belongs to the key labels while they are on.
  int last_text_row() const { return key_labels_on ? screen_rows - 1 : screen_rows; }

  Cell blank_cell() const;
  void clear();
  void put(int row, int column, uint8_t ch);  // in the current colours
  void scroll_text_area();
  void draw_key_labels();

  // Readers for tests and print_screen: the row's characters as UTF-8.
  std::string row_text(int row) const;
  std::string text_at(int row, int column, int length) const;
  // The text at the place, as many characters long as `expected`: to compare with it.
  std::string text_under(int row, int column, std::string_view expected) const;
  bool operator==(const Screen&) const = default;
};

}  // namespace zq
