#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

std::vector<Key> keys_of(std::string_view text) {
  auto keys = read_key_script(text);
  if (auto* error = std::get_if<KeyScriptError>(&keys))
    ADD_FAILURE() << text << ": line " << error->line << " '" << error->token << "': " << error->reason;
  return std::get_if<std::vector<Key>>(&keys) ? std::get<std::vector<Key>>(keys) : std::vector<Key>{};
}

TEST(KeyScript, EachTokenIsTheKeysItNames) {
  struct Case {
    std::string_view text;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"SPACE y ENTER", {key_space, 'y', key_enter}},
      {"enter Esc backspace tab", {key_enter, key_escape, key_backspace, '\t'}},
      {"F1 F2 f10", {key_f1, key_f2, key_f10}},
      {"UP DOWN LEFT RIGHT HOME END PGUP PGDN INSERT DELETE F11 F12", std::vector<Key>(12, key_other)},
      {"WAIT", {key_tick}},
      {"4.5 06-15-1994", {'4', '.', '5', '0', '6', '-', '1', '5', '-', '1', '9', '9', '4'}},
      {"\"CL2\" \"a b\"", {'C', 'L', '2', 'a', ' ', 'b'}},
      {"\"#\" # a comment ENTRE\n  # a whole line\r\nY", {'#', 'Y'}},
      {"°", {248}},  // typed as its code page 437 character
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.text), c.keys) << c.text;
}

TEST(KeyScript, ABadTokenIsNamedWithItsLine) {
  struct Case {
    std::string_view text;
    int line;
    std::string token;
  };
  const Case cases[] = {
      {"SPACE\nENTRE", 2, "ENTRE"},                 // a misspelt name is not typed as text
      {"y\n\nF13", 3, "F13"},                       //
      {"F0", 1, "F0"},                              //
      {"CHLORINE", 1, "CHLORINE"},                  // text in capitals goes in quotes
      {"\"CHLORINE ENTER", 1, "\"CHLORINE ENTER"},  // not closed
      {"\"\"", 1, "\"\""},                          // no key at all
      {"a\x01z", 1, "a?z"},                         // a control character, shown harmless
      {"€", 1, "€"},                                // no key of the keyboard types it
      {"\"¶\"", 1, "\"¶\""},                        // a control code of the code page
  };
  for (const Case& c : cases) {
    auto result = read_key_script(c.text);
    ASSERT_TRUE(std::holds_alternative<KeyScriptError>(result)) << c.text;
    const auto& error = std::get<KeyScriptError>(result);
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.token, c.token) << c.text;
    EXPECT_FALSE(error.reason.empty());
  }
}

}  // namespace
}  // namespace zq
