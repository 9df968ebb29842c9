/* The 60-frames floor: writes recorded frames to standard output at 60 a second.
   Input file: records of "<slot> <length>\n" followed by <length> bytes; slot k is written at
   start + k/60 s, slept to with clock_nanosleep on an absolute time. Every frame is read into
   memory first, so that the steady state is the sleeps and the writes alone. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>
int main(int argc, char **argv) {
  if (argc != 2) return 2;
  FILE *f = fopen(argv[1], "rb");
  if (!f) return 1;
  static char data[1 << 24];
  static long slots[1 << 16];
  static size_t lens[1 << 16];
  size_t n = 0, used = 0;
  while (n < sizeof slots / sizeof *slots && fscanf(f, "%ld %zu", &slots[n], &lens[n]) == 2) {
    fgetc(f);
    if (used + lens[n] > sizeof data || fread(data + used, 1, lens[n], f) != lens[n]) return 1;
    used += lens[n++];
  }
  fclose(f);
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  const char *p = data;
  for (size_t i = 0; i < n; ++i) {
    long long ns = (long long)start.tv_sec * 1000000000LL + start.tv_nsec + slots[i] * 1000000000LL / 60;
    struct timespec at = {.tv_sec = ns / 1000000000LL, .tv_nsec = ns % 1000000000LL};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, NULL) != 0) {}
    size_t off = 0;
    while (off < lens[i]) { ssize_t w = write(1, p + off, lens[i] - off); if (w <= 0) return 1; off += (size_t)w; }
    p += lens[i];
  }
  return 0;
}
