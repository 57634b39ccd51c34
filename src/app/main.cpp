// Process entry.
#include "app/startup.h"

int main(int argc, char** argv) { RunProgram(argc, argv); }
