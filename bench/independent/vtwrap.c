/* A tiny libvterm wrapper loaded by harness.py through ctypes: feed bytes, read the screen. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <vterm.h>

typedef struct { VTerm *vt; VTermScreen *screen; int rows, cols; } Vt;

Vt *vt_new(int rows, int cols) {
  Vt *v = calloc(1, sizeof *v);
  v->rows = rows; v->cols = cols;
  v->vt = vterm_new(rows, cols);
  vterm_set_utf8(v->vt, 1);
  v->screen = vterm_obtain_screen(v->vt);
  vterm_screen_enable_altscreen(v->screen, 1);
  vterm_screen_reset(v->screen, 1);
  return v;
}
void vt_free(Vt *v) { vterm_free(v->vt); free(v); }
void vt_feed(Vt *v, const char *buf, size_t len) { vterm_input_write(v->vt, buf, len); }

/* The whole screen as UTF-8 text, one line per row; returns the length written. */
size_t vt_text(Vt *v, char *out, size_t cap) {
  size_t n = 0;
  for (int r = 0; r < v->rows; ++r) {
    VTermRect rect = {.start_row = r, .end_row = r + 1, .start_col = 0, .end_col = v->cols};
    if (n + 4 * v->cols + 2 > cap) break;
    n += vterm_screen_get_text(v->screen, out + n, cap - n - 1, rect);
    out[n++] = '\n';
  }
  return n;
}

static uint64_t mix(uint64_t h, uint64_t x) { h ^= x; h *= 1099511628211ULL; return h; }

/* A hash of every cell's look: characters, colours, attributes. */
uint64_t vt_hash(Vt *v) {
  uint64_t h = 1469598103934665603ULL;
  for (int r = 0; r < v->rows; ++r)
    for (int c = 0; c < v->cols; ++c) {
      VTermScreenCell cell;
      memset(&cell, 0, sizeof cell);
      VTermPos pos = {.row = r, .col = c};
      vterm_screen_get_cell(v->screen, pos, &cell);
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i) h = mix(h, cell.chars[i]);
      uint32_t fg = 0, bg = 0;
      memcpy(&fg, &cell.fg, sizeof fg < sizeof cell.fg ? sizeof fg : sizeof cell.fg);
      memcpy(&bg, &cell.bg, sizeof bg < sizeof cell.bg ? sizeof bg : sizeof cell.bg);
      h = mix(h, fg); h = mix(h, bg);
      h = mix(h, cell.attrs.bold | cell.attrs.underline << 1 | cell.attrs.italic << 3 |
                     cell.attrs.blink << 4 | cell.attrs.reverse << 5);
    }
  return h;
}
