#include "start/date_entry.h"

#include <string>

#include "text/cp437.h"

namespace zq::start {

namespace {

// Characters from a 1-based position; past the end the text is empty.
std::string_view part(std::string_view text, std::size_t position, std::size_t length) {
  if (position > text.size()) return {};
  return text.substr(position - 1, length);
}

bool sorts_before_a(std::string_view text) { return text < std::string_view("A"); }

bool is_separator(std::string_view text) { return text == "/" || text == "-"; }

}  // namespace

// Positions are the operator's characters, one byte each as typed on the PC.
bool date_text_accepted(std::string_view typed) {
  const std::string cp437 = utf8_to_cp437(typed);
  const std::string_view date = cp437;
  std::string_view last_two = date.size() >= 2 ? date.substr(date.size() - 2) : date;
  return sorts_before_a(last_two) && is_separator(part(date, 6, 1)) && sorts_before_a(part(date, 4, 1)) &&
         is_separator(part(date, 3, 1)) && sorts_before_a(part(date, 1, 2));
}

}  // namespace zq::start
