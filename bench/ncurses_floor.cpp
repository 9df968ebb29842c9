// The least a program on the terminal library does before its first screen, for the start-up
// figures: the terminal taken as the programs take it (raw, no echo, keypad), one screen of text
// drawn, then a wait for a key. Nothing of the system's.
#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_CTYPE, "");
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (!screen) return 1;
  raw();
  noecho();
  keypad(stdscr, TRUE);
  for (int row = 0; row < LINES; ++row)
    mvaddstr(row, 0, "***  PRESS SPACE BAR TO CONTINUE  ***  a screen of text as the first one is  ***");
  refresh();
  getch();
  endwin();
  delscreen(screen);
  return 0;
}
