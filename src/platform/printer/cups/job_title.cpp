/*
 * Parses the unit's stream for its heading, joins the run's time to it, then blanks control
 * characters in the whole.
 */
#include "platform/printer/cups/job_title.h"

#include "zqprint/stream_reader.h"
#include "zqprint/text_writer.h"

namespace zq {

namespace {

// A title is text for people.
std::string printable(std::string text) {
  // Compared as unsigned: where char is signed, bytes from 128 up are negative and would be
  // blanked too.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return text;
}

}  // namespace

std::string cups_job_title(std::string_view unit, std::string_view run_time) {
  const std::string heading = zqprint::heading(zqprint::read_stream(unit));
  return printable((heading.empty() ? std::string("ZEPHRAX") : heading) + " - run of " +
                   std::string(run_time));
}

}  // namespace zq
