#pragma once
// The files one run of zqmap is asked for, written all or none: every text is made first (a text
// of the settings or the log that a file cannot carry is refused, naming where it came from), then
// each file is written beside its place under a temporary name, and only when all are written are
// they renamed into their places. A failure removes the temporary files and leaves every place as
// it was. A symbolic link, a FIFO, another user's file or a file with other names in an output's
// place is refused.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "zqmap/assessment.h"
#include "zqmap/site.h"
#include "zqprint/sheet.h"

namespace zq::zqmap {

struct OutputFiles {
  std::optional<std::filesystem::path> geojson, kml, cap, png, pdf, plot;
  zqprint::SheetSize sheet = zqprint::SheetSize::letter;  // the paper of the PDFs
};

// What the CAP alert needs besides the assessment.
struct AlertSource {
  std::string sender;                  // board.sender
  std::optional<Assessment> previous;  // the assessment before it of the same run
};

// Refused before any file was written (exit status 2): an unwritable text, what stands in an
// output's place, one file named for two outputs.
struct OutputRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws OutputRefused, or std::runtime_error for a file that could not be written; `log_name`
// names the log in the messages.
void write_outputs(const OutputFiles& files, const Site& site, const Assessment& assessment,
                   const AlertSource& alert, std::string_view log_name);

}  // namespace zq::zqmap
