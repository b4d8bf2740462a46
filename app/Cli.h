#pragma once
// The `herocity` command line: script, scenes, check, play.
namespace hc {

// Parses the arguments and runs the chosen command; returns the exit status.
int runCli(int argc, char** argv);

}  // namespace hc
