/*
 * Hands the command line to runCli() and returns its result.
 */
#include "app/Cli.h"

int main(int argc, char** argv) { return hc::runCli(argc, argv); }
