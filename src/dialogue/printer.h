#pragma once
// The printer: a dot-matrix line printer fed code page 437 text and the printer's
// escape codes, reached through the port below (platform/printer/ has the device
// or file and the CUPS queue).

#include <string>
#include <string_view>
#include <vector>

namespace zq {

// The ribbon colours of the printer's colour code (ESC r n).
namespace ribbon {
inline constexpr int black = 0;
inline constexpr int magenta = 1;
inline constexpr int cyan = 2;
inline constexpr int orange = 5;
}  // namespace ribbon

// The reports' ribbon colours by role, as screen/palette.h names the screens' colours.
struct PaperPalette {
  int text;              // the reports' normal print
  int heading;           // a report's first heading ("EMERGENCY DIRECTOR", the plume display's release)
  int clock;             // the date and the time after their labels
  int ground_release;    // the ground-level release's values
  int elevated_release;  // the elevated release's values
  int temperature;       // the ambient temperature
  int centreline;        // the off-centerline grid's centre line
};

inline constexpr PaperPalette paper_palette{
    .text = ribbon::black,
    .heading = ribbon::cyan,
    .clock = ribbon::magenta,
    .ground_release = ribbon::magenta,
    .elevated_release = ribbon::orange,
    .temperature = ribbon::magenta,
    .centreline = ribbon::magenta,
};

// One printed line. Text is UTF-8 and is sent as code page 437; control bytes
// take no place on paper, so they do not move the column.
class PrintLine {
 public:
  PrintLine& text(std::string_view utf8);
  PrintLine& control(std::string_view bytes);
  PrintLine& tab(int column);  // spaces up to the 1-based column; nothing when already past it
  PrintLine& colour(int n);    // ESC r n: 0 black, 1 magenta, 2 cyan, 5 orange
  PrintLine& wide();           // SO: double width to the end of the line
  PrintLine& degree();         // a superscript "o"
  PrintLine& form_feed();      // FF: the page ends

  const std::string& bytes() const { return bytes_; }
  int column() const { return column_; }  // 1-based column the next printed character takes

 private:
  std::string bytes_;
  int column_ = 1;
};

// Adds `count` lines with nothing on them.
inline void add_empty_lines(std::vector<PrintLine>& lines, int count) {
  lines.insert(lines.end(), count, PrintLine());
}

// The printer port the programs print through. Every failure throws DeviceError
// with the number the error screens know (27 out of paper, 24 the printer does not
// answer, 25 a device fault), and a failed send is taken back whole: the retry of
// the same bytes prints them once.
class Printer {
 public:
  virtual ~Printer() = default;

  virtual void send(std::string_view bytes) = 0;
  void print_line(const PrintLine& line);  // the line's bytes and CR LF, in one send
  // The run ends: what the printer still holds goes out. A run interrupted (Ctrl-C, a hang-up)
  // has no screen left for an error: what can be sent at once is sent, and nothing is waited for.
  enum class RunEnding { normal, interrupted };
  virtual void finish(RunEnding) {}
  // Where the paper went, said once the run has ended ("nothing" when nothing was printed).
  virtual std::string destination() const = 0;

  // An exercise: from now on every page of 66 lines carries the exercise mark on its first
  // and its last line, on the page a form feed ends as on one the lines fill.
  void mark_exercise() { exercise_ = true; }
  // An exercise's page that holds something gets its last line's mark and is ejected;
  // for the end of the run. Throws DeviceError as print_line does.
  void finish_page();

 protected:
  bool marks_exercise() const { return exercise_; }

 private:
  // The bytes that print the line's bytes on exercise pages; `lines` is the number of lines
  // ended on the page in the printer, updated.
  std::string marked(std::string_view bytes, int& lines) const;

  bool exercise_ = false;
  int lines_on_page_ = 0;  // lines ended on the page in the printer; 0: nothing is on it
};

}  // namespace zq
