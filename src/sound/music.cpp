/*
 * Parses music strings into tones in a single pass from left to right. A reader hands out
 * characters and numbers, and the parser turns each command into a change of settings or one more
 * tone. Settings changed by a command hold for the notes after it and are returned with the tones,
 * so the caller can feed them to the next string. The first error throws, and then nothing is
 * returned.
 */
#include "sound/music.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <string>

namespace zq {

namespace {

// Semitone of each letter from C within its octave.
int letter_semitone(char letter) {
  switch (letter) {
    case 'C':
      return 0;
    case 'D':
      return 2;
    case 'E':
      return 4;
    case 'F':
      return 5;
    case 'G':
      return 7;
    case 'A':
      return 9;
    case 'B':
      return 11;
  }
  // No note letter: the command dispatcher relies on the negative value to tell commands from
  // notes.
  return -1;
}

double sounding_part(Articulation a) {
  switch (a) {
    case Articulation::normal:
      return 7.0 / 8.0;
    case Articulation::legato:
      return 1.0;
    case Articulation::staccato:
      return 3.0 / 4.0;
  }
  return 1.0;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool done() {
    skip_spaces();
    return at_ >= text_.size();
  }
  // Checks neither for the end nor for spaces, so done() or peek() must come first.
  char next() { return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[at_++]))); }
  // The next character, upper case, without taking it; 0 at the end.
  char peek() {
    skip_spaces();
    return at_ < text_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(text_[at_]))) : 0;
  }
  std::optional<int> number() {
    skip_spaces();
    if (at_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at_]))) return std::nullopt;
    int value = 0;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
      value = value * 10 + (text_[at_++] - '0');
      // Checked after each digit, so the value stays far below the int limit however long the
      // digits run on.
      if (value > 100000) fail("number too large");
    }
    return value;
  }
  int number_in(int low, int high, const char* what) {
    std::optional<int> n = number();
    // A missing number fails just like one outside the range, so "T" alone is refused.
    if (!n || *n < low || *n > high) fail(std::string(what) + " out of range");
    return *n;
  }
  int dots() {
    int n = 0;
    while (peek() == '.') ++at_, ++n;
    return n;
  }
  [[noreturn]] void fail(const std::string& why) const {
    throw BadMusic("music string \"" + std::string(text_) + "\": " + why + " at " + std::to_string(at_));
  }

 private:
  void skip_spaces() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }
  std::string_view text_;
  std::size_t at_ = 0;
};

struct Parser {
  Reader in;
  MusicSettings settings;
  std::vector<Tone> tones;

  double length_seconds(int length, int dots) const {
    // A whole note is four quarter notes, hence 240 rather than 60: tempo 120 and length 4 give
    // 240 / 480 = 0.5 s, and one dot makes it 0.75 s.
    double seconds = 240.0 / (settings.tempo * static_cast<double>(length));
    for (int i = 0; i < dots; ++i) seconds *= 1.5;
    return seconds;
  }

  void note(int number, int length, int dots) {
    const double seconds = length_seconds(length, dots);
    if (number == 0) {
      rest(seconds);
      return;
    }
    // The articulation only divides the time between sound and gap; their sum stays the full
    // length, so the rhythm is the same in each mode.
    const double sounding = seconds * sounding_part(settings.articulation);
    tones.push_back({note_frequency(number), sounding, seconds - sounding});
  }
  void rest(double seconds) { tones.push_back({0, seconds, 0}); }

  void letter_note(char letter) {
    // Octave 2 and A give 12 x 2 + 9 + 1 = 34, the 440 Hz note.
    int number = 12 * settings.octave + letter_semitone(letter) + 1;
    const char accidental = in.peek();
    if (accidental == '#' || accidental == '+') {
      in.next();
      ++number;
    } else if (accidental == '-') {
      in.next();
      --number;
    }
    // Checked after the accidental, which can push a note off either end: C flat in octave 0 gives
    // 0, which note() would otherwise take as a rest.
    if (number < 1 || number > note_count) in.fail("note out of range");
    // A local copy, so a length written after the letter holds for this note alone.
    int length = settings.length;
    if (std::isdigit(static_cast<unsigned char>(in.peek()))) length = in.number_in(1, 64, "note length");
    note(number, length, in.dots());
  }

  void mode() {
    if (in.done()) in.fail("M without its letter");
    switch (in.next()) {
      case 'N':
        settings.articulation = Articulation::normal;
        break;
      case 'L':
        settings.articulation = Articulation::legato;
        break;
      case 'S':
        settings.articulation = Articulation::staccato;
        break;
      case 'F':
        settings.background = false;
        break;
      case 'B':
        settings.background = true;
        break;
      default:
        in.fail("unknown M command");
    }
  }

  void command() {
    const char c = in.next();
    if (letter_semitone(c) >= 0) return letter_note(c);
    switch (c) {
      case 'N': {
        // Read in its own statement because C++ does not fix the order of arguments, and the dots
        // come after the number in the text.
        const int number = in.number_in(0, note_count, "note number");
        note(number, settings.length, in.dots());
        return;
      }
      case 'O':
        settings.octave = in.number_in(0, 6, "octave");
        return;
      case '<':
        // Stepping past the lowest or highest octave stays there, whereas O with such a number is
        // an error.
        settings.octave = std::max(settings.octave - 1, 0);
        return;
      case '>':
        settings.octave = std::min(settings.octave + 1, 6);
        return;
      case 'L':
        settings.length = in.number_in(1, 64, "length");
        return;
      case 'T':
        settings.tempo = in.number_in(32, 255, "tempo");
        return;
      case 'P': {
        const int length = in.number_in(1, 64, "rest length");
        rest(length_seconds(length, in.dots()));
        return;
      }
      case 'M':
        return mode();
    }
    in.fail(std::string("unknown command '") + c + "'");
  }
};

}  // namespace

float note_frequency(int note) { return static_cast<float>(440.0 * std::pow(2.0, (note - 34) / 12.0)); }

// The settings are a copy, so a string that throws leaves the caller's own as they were.
Music parse_music(std::string_view music, MusicSettings settings) {
  Parser parser{Reader(music), settings, {}};
  while (!parser.in.done()) parser.command();
  return {std::move(parser.tones), parser.settings};
}

Tone tone_for_ticks(float frequency_hz, float duration_ticks) {
  return {frequency_hz, duration_ticks / clock_ticks_per_second, 0};
}

}  // namespace zq
