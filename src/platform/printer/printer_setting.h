#pragma once
// Which printer a run prints to, from the printer setting (platform/settings/settings.h):
//   a CUPS queue     that queue ("cups:" the default one)
//   a directory      a stream file of the run's own in it, named by the run's start and id
//   anything else    the file or device it names (a file named "cups:..." is written ./cups:...)

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "dialogue/printer.h"
#include "platform/settings/settings.h"

namespace zq {

struct RunStart {
  std::time_t time;  // the machine's clock when the run began
  std::string id;    // letters, digits and "-" only: it becomes part of a file name
};

// "20261225-195608-ID.prn": the start in local time, so the files of a directory sort by it.
std::string run_stream_name(const RunStart& run);

std::unique_ptr<Printer> printer_from_setting(const PrinterChoice& choice, const RunStart& run);

}  // namespace zq
