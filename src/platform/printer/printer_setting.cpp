#include "platform/printer/printer_setting.h"

#include <string_view>

#include "platform/printer/cups_printer.h"
#include "platform/printer/printer_device.h"

namespace zq {

namespace {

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

std::unique_ptr<Printer> printer_from_setting(const PrinterChoice& choice, const RunStart& run) {
  if (choice.cups_queue)
    return std::make_unique<CupsPrinter>(*choice.cups_queue, local_time_text(run.time, "%Y-%m-%d %H:%M"));
  if (std::error_code ignored; std::filesystem::is_directory(choice.file, ignored))
    return std::make_unique<PrinterDevice>(choice.file / run_stream_name(run));
  return std::make_unique<PrinterDevice>(choice.file);
}

}  // namespace zq
