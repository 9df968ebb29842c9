#pragma once
// The help program's topics: the menu line that chooses each, its pages with
// their headings and prompts, and the explanatory text of every page.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/keys.h"

namespace zq::guide {

// A heading at row 3, underlined on row 4 by as many "-" from the same column.
struct Heading {
  std::string_view text;
  int column;
};

// The text of a page: paragraphs laid out from `first_row` on.
struct PageBody {
  int first_row;
  std::vector<std::string_view> paragraphs;
};

struct Topic {
  Key digit;
  int menu_row;  // the menu line is at column 15
  std::string_view menu_line;
  Heading first_heading;
  Heading later_heading;
  int continue_prompt_column;  // of the prompt on every page but the last
  std::vector<PageBody> pages;
};

// Topics 1 to 6; topic 7 is the demonstration.
std::span<const Topic> topics();
// The topic the key chooses, or nullptr.
const Topic* topic_of_key(Key key);

inline constexpr int menu_column = 15;
inline constexpr Key demonstration_key = '7';
inline constexpr std::string_view demonstration_menu_line =
    "7.  Would You Like To View An Accident Sequence?";
inline constexpr int demonstration_menu_row = 18;

inline constexpr int prompt_row = 21;
inline constexpr std::string_view continue_prompt = "PRESS THE SPACE BAR TO CONTINUE.";
inline constexpr std::string_view return_prompt = "PRESS THE SPACE BAR TO RETURN TO THE HELP MENU.";
inline constexpr int return_prompt_column = 18;

// One laid-out line of a page body.
struct BodyLine {
  int row;
  int column;
  std::string text;
};

// Paragraphs begin at column 10 and go on at column 5, no line past column 77;
// a blank row comes between two paragraphs.
inline constexpr int paragraph_column = 10;
inline constexpr int body_column = 5;
inline constexpr int last_body_column = 77;
inline constexpr std::size_t max_line_length = 72;
std::vector<BodyLine> lay_out(const PageBody& body);

}  // namespace zq::guide
