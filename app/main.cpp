/*
 * Passes the command line to rr::RunApp and exits with its result.
 */
#include "app/App.h"

int main(int argc, char** argv) { return rr::RunApp(argc, argv); }
