// laundry-sim: the game headless on a fixed time step, with scripted input and
// a JSON report (see src/sim/sim_runner.h; --help for the options).
#include <iostream>
#include <string>
#include <vector>

#include "sim/sim_runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return SimRunner::Main(args, std::cout, std::cerr);
}
