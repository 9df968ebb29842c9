#include "zqmap/outputs.h"

#include <functional>
#include <memory>
#include <vector>

#include "log/log_reader.h"
#include "platform/files/files.h"
#include "platform/settings/settings.h"
#include "zqmap/cap_writer.h"
#include "zqmap/geojson_writer.h"
#include "zqmap/kml_writer.h"
#include "zqmap/picture.h"
#include "zqmap/writable_text.h"
#include "zqmap/zones.h"

namespace zq::zqmap {

namespace fs = std::filesystem;

namespace {

// One output: its option, its file, and what writes it into the file named.
struct Output {
  const char* option;
  fs::path file;
  std::function<void(StagedFile&)> write;
};

std::function<void(StagedFile&)> text(std::string content) {
  return [content = std::move(content)](StagedFile& file) { file.write(content); };
}

std::function<void(StagedFile&)> picture(std::function<void(const fs::path&)> draw) {
  return [draw = std::move(draw)](StagedFile& file) {
    try {
      draw(file.name_of_new_file());
    } catch (const PictureError& e) {
      throw std::runtime_error("cannot write " + printable_path(file.path()) + " (" + e.what() + ")");
    }
  };
}

PictureFormat format_of(const fs::path& file) {
  return file.extension() == ".pdf" ? PictureFormat::pdf : PictureFormat::png;
}

std::string where_from(const UnwritableText& e, std::string_view log_name) {
  if (e.origin.log_line == 0) return described(setting_with_key(e.origin.name)) + " " + e.reason;
  return std::string(log_name) + ": " + line_name(e.origin.log_line) + ": " + e.origin.name + " " + e.reason;
}

// Every text made before a file is touched.
std::vector<Output> outputs(const OutputFiles& files, const Site& site, const Assessment& a,
                            const AlertSource& alert, std::string_view log_name) {
  const ThreatZones zones = threat_zones(site, a);
  std::vector<Output> list;
  try {
    if (files.geojson) list.push_back({"--geojson", *files.geojson, text(geojson(site, a, zones))});
    if (files.kml) list.push_back({"--kml", *files.kml, text(kml(site, a, zones))});
    if (files.cap)
      list.push_back(
          {"--cap", *files.cap,
           text(cap_alert(site, a, zones, alert.sender, alert.previous ? &*alert.previous : nullptr))});
  } catch (const UnwritableText& e) {
    throw OutputRefused(where_from(e, log_name));
  }
  if (files.png)
    list.push_back({"--png", *files.png, picture([=](const fs::path& file) {
                      write_map(site, a, zones, file, PictureFormat::png, files.sheet);
                    })});
  if (files.pdf)
    list.push_back({"--pdf", *files.pdf, picture([=](const fs::path& file) {
                      write_map(site, a, zones, file, PictureFormat::pdf, files.sheet);
                    })});
  if (files.plot)
    list.push_back(
        {"--plot", *files.plot, picture([=, format = format_of(*files.plot)](const fs::path& file) {
           write_plot(site, a, file, format, files.sheet);
         })});
  return list;
}

// Two outputs into one file would leave only the one renamed last.
void refuse_one_file_twice(const std::vector<Output>& list) {
  for (std::size_t n = 0; n < list.size(); ++n)
    for (std::size_t m = n + 1; m < list.size(); ++m)
      if (fs::absolute(list[n].file).lexically_normal() == fs::absolute(list[m].file).lexically_normal())
        throw OutputRefused(std::string(list[n].option) + " and " + list[m].option + " name the same file, " +
                            printable_path(list[n].file));
}

}  // namespace

void write_outputs(const OutputFiles& files, const Site& site, const Assessment& assessment,
                   const AlertSource& alert, std::string_view log_name) {
  const std::vector<Output> list = outputs(files, site, assessment, alert, log_name);
  refuse_one_file_twice(list);
  std::vector<std::unique_ptr<StagedFile>> staged;
  try {
    for (const Output& output : list) staged.push_back(std::make_unique<StagedFile>(output.file));
  } catch (const UnfitOutput& e) {
    throw OutputRefused(e.what());
  }
  for (std::size_t n = 0; n < list.size(); ++n) list[n].write(*staged[n]);
  for (const auto& file : staged) file->finish();
  for (const auto& file : staged) file->put_in_place();
}

}  // namespace zq::zqmap
