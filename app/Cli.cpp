#include "app/Cli.h"

namespace hc {

int runCli(int, char**) { return 0; }

}  // namespace hc
