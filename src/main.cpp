// The one executable of the seven programs; the name it is started under
// (zqstart, zqmeteo, ...: links to it) chooses the program the run begins with.
#include "launcher/launcher.h"

int main(int argc, char** argv) { return zq::launch(argc, argv); }
