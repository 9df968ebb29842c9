/*
 * Writes tones to a WAV file, samples first and then the header that counts them. Because of that
 * order the header does not promise samples that failed to be written.
 */
#include "platform/sound/wav_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace zq {

namespace {

// WAV numbers go low byte first.
void put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}

void put32(std::string& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v & 0xffff));
  put16(out, static_cast<uint16_t>(v >> 16));
}

constexpr uint16_t channels = 1;
constexpr uint16_t bits_per_sample = 16;
constexpr uint16_t block_bytes = channels * bits_per_sample / 8;

std::string header(uint32_t data_bytes) {
  std::string h = "RIFF";
  // The size leaves out the first 8 of the header's 44 bytes, hence 36.
  put32(h, 36 + data_bytes);
  h += "WAVEfmt ";
  put32(h, 16);
  put16(h, 1);  // PCM
  put16(h, channels);
  put32(h, sample_rate_hz);
  put32(h, sample_rate_hz * block_bytes);
  put16(h, block_bytes);
  put16(h, bits_per_sample);
  h += "data";
  put32(h, data_bytes);
  return h;
}

// The path is the operator's own setting and is not echoed back.
std::runtime_error failure(const char* what) {
  return std::runtime_error(std::string("cannot ") + what + " the sound file: " + std::strerror(errno));
}

bool write_all(int fd, const std::string& bytes, off_t at) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A short write goes on from where it stopped, and pwrite takes its place from `at`, so
    // samples and header need no seeking.
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

WavOutput::WavOutput(const std::filesystem::path& path)
    : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0644)) {
  if (fd_.get() < 0) throw failure("create");
  if (!write_all(fd_.get(), header(0), 0)) throw failure("write");
}

// A file that cannot take more (a full disk) simply stops growing: the run goes on.
void WavOutput::emit(const Tone& tone) {
  std::string bytes;
  for (int16_t s : wave_.samples(tone)) put16(bytes, static_cast<uint16_t>(s));
  // `data_bytes_` never passes UINT32_MAX - 36, so the subtraction cannot wrap, nor can the size
  // in the header.
  if (bytes.size() > UINT32_MAX - 36 - data_bytes_) return;  // a WAV file holds at most 4 GB
  // After a failure `data_bytes_` is unchanged, so the next tone is written over the partial one.
  if (!write_all(fd_.get(), bytes, 44 + static_cast<off_t>(data_bytes_))) return;
  data_bytes_ += static_cast<uint32_t>(bytes.size());
  write_header();
}

void WavOutput::write_header() { write_all(fd_.get(), header(data_bytes_), 0); }

}  // namespace zq
