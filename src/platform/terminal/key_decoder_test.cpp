/*
 * Feeds runs of characters to the decoder and compares the keys that come out, mostly from one
 * table of cases. The remaining tests cover what a table of finished input cannot: a sequence
 * still open, a ready-made key arriving in the middle of one, and one that never ends.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

// The keys a run of characters decodes to; `then_quiet` lets the escape delay pass at the end.
std::vector<Key> decode(std::u32string_view input, bool then_quiet = true) {
  // A new decoder for each call, so no case inherits an open sequence from the one before.
  KeyDecoder decoder;
  for (char32_t ch : input) decoder.put(ch);
  if (then_quiet) decoder.time_out();
  std::vector<Key> keys;
  while (auto key = decoder.next_key()) keys.push_back(*key);
  return keys;
}

struct DecodeCase {
  const char* what;
  std::u32string input;
  std::vector<Key> keys;
};

TEST(KeyDecoder, EveryKeyIsOneKey) {
  // Some inputs are split into two literals because a hex escape takes in every hex digit after
  // it: "\x1b" and "2" written together would be one character, 0x1b2. Ctrl-Space is built by
  // count, since a string made from a literal pointer would stop at the NUL.
  const DecodeCase cases[] = {
      {"printable", U"2y", {'2', 'y'}},
      {"accented letter", U"\u00e9", {0x82}},
      {"no such character on the PC", U"\u20ac", {key_other}},
      {"character whose code is a control code", U"\u263a", {key_other}},
      {"Enter and line feed", U"\r\n", {key_enter, key_enter}},
      {"Backspace and DEL", U"\b\x7f", {key_backspace, key_backspace}},
      {"Tab, Ctrl-A", U"\t\x01", {9, 1}},
      {"Ctrl-Space", std::u32string(1, U'\0'), {key_other}},
      {"lone Esc", U"\x1b", {key_escape}},
      {"Esc then Esc", U"\x1b\x1b", {key_escape, key_escape}},
      {"Esc then Enter", U"\x1b\r", {key_escape, key_enter}},
      {"key held with Alt",
       U"\x1b"
       "2",
       {key_other}},
      {"Page Up, Page Down", U"\x1b[5~\x1b[6~", {key_other, key_other}},
      {"Insert, Delete", U"\x1b[2~\x1b[3~", {key_other, key_other}},
      {"clear screen is not a 2",
       U"\x1b[2J"
       "1",
       {key_other, '1'}},
      {"arrows are not classes D and A", U"\x1b[D\x1b[A\x1bOD", {key_other, key_other, key_other}},
      {"modified arrow", U"\x1b[1;5C", {key_other}},
      {"Linux console F1", U"\x1b[[A", {key_other}},
      {"title string ended by BEL",
       U"\x1b]0;title 0\x07"
       "3",
       {key_other, '3'}},
      {"device control string ended by Esc backslash",
       U"\x1bPq#0;2;0\x1b\\"
       "y",
       {key_other, 'y'}},
      {"Esc inside a control string starts a new sequence", U"\x1b]0;x\x1b[A", {key_other, key_other}},
      {"character set selection",
       U"\x1b(B"
       "n",
       {key_other, 'n'}},
      {"broken sequence takes the breaking character",
       U"\x1b[2\r"
       "1",
       {key_other, '1'}},
  };
  // The name of the case goes into the failure message, as the loop would otherwise not tell which
  // one failed.
  for (const DecodeCase& c : cases) EXPECT_EQ(decode(c.input), c.keys) << c.what;
}

TEST(KeyDecoder, UnfinishedSequenceEndsWhenTheTerminalFallsQuiet) {
  // Without the quiet spell the sequence is still open and gives no key; with it, the pieces
  // together give one.
  EXPECT_EQ(decode(U"\x1b[2", false), std::vector<Key>{});
  EXPECT_EQ(decode(U"\x1b[2"), std::vector<Key>{key_other});
  EXPECT_EQ(decode(U"\x1b]0;never ended"), std::vector<Key>{key_other});
}

TEST(KeyDecoder, KeyRecognisedByTheTerminalLibraryEndsAnUnfinishedSequence) {
  KeyDecoder decoder;
  decoder.put(U'\x1b');
  EXPECT_TRUE(decoder.in_sequence());
  // The open Esc is ended before the new key is queued, so the keys come out in the order they
  // were typed.
  decoder.put_key(key_f1);
  EXPECT_FALSE(decoder.in_sequence());
  EXPECT_EQ(decoder.next_key(), key_escape);
  EXPECT_EQ(decoder.next_key(), key_f1);
  EXPECT_EQ(decoder.next_key(), std::nullopt);
}

TEST(KeyDecoder, EndlessSequenceIsEndedByForce) {
  // The decoder takes 4096 characters after the Esc, here the bracket and 4095 of the x's. The
  // next x ends the sequence and is a key itself, so one `key_other` and 5905 x's come out.
  std::u32string endless = U"\x1b]";
  endless.append(10000, U'x');
  // No quiet spell, so that only the length limit can have ended the sequence.
  std::vector<Key> keys = decode(endless, false);
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.front(), key_other);
  for (Key key : keys) EXPECT_TRUE(key == key_other || key == 'x') << key;
}

}  // namespace
}  // namespace zq
