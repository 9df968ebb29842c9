/*
 * Turns the printer setting into a Printer, testing for the CUPS prefix before treating the value
 * as a path. Only an existing directory gets a file name made from the run's start and id; another
 * path is used as it stands.
 */
#include "platform/printer/printer_setting.h"

#include <string_view>

#include "platform/printer/cups_printer.h"
#include "platform/printer/printer_device.h"

namespace zq {

namespace {

constexpr std::string_view cups_prefix = "cups:";

std::string local_time_text(std::time_t time, const char* format) {
  std::tm parts{};
  localtime_r(&time, &parts);
  // Both formats used here give 16 characters; a text that did not fit would come back empty, as
  // strftime then returns 0.
  char text[32];
  return std::string(text, std::strftime(text, sizeof text, format, &parts));
}

}  // namespace

std::string run_stream_name(const RunStart& run) {
  return local_time_text(run.time, "%Y%m%d-%H%M%S-") + run.id + ".prn";
}

std::unique_ptr<Printer> printer_from_setting(const char* setting, const RunStart& run) {
  const std::string_view value = setting ? setting : "";
  if (value.empty()) return std::make_unique<PrinterDevice>("printer.prn");
  if (value.starts_with(cups_prefix))
    return std::make_unique<CupsPrinter>(std::string(value.substr(cups_prefix.size())),
                                         local_time_text(run.time, "%Y-%m-%d %H:%M"));
  const std::filesystem::path path(value);
  // The error_code form does not throw: a path that does not exist yet is no directory and is
  // taken as a file.
  if (std::error_code ignored; std::filesystem::is_directory(path, ignored))
    return std::make_unique<PrinterDevice>(path / run_stream_name(run));
  return std::make_unique<PrinterDevice>(path);
}

}  // namespace zq
