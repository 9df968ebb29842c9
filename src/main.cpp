// One entry point for each of the seven programs; ZQ_FIRST_PROGRAM names
// the program the run begins with.
#include "launcher/launcher.h"

int main(int argc, char** argv) { return zq::launch(zq::ProgramId::ZQ_FIRST_PROGRAM, argc, argv); }
