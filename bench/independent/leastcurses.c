/* The least ncursesw program: one line of text, shown, then a key. */
#include <curses.h>
#include <locale.h>
int main(void) {
  setlocale(LC_ALL, "");
  initscr();
  mvaddstr(0, 0, "The least ncursesw program.");
  refresh();
  getch();
  endwin();
  return 0;
}
