// laundry-sim: the game headless on a fixed time step, with scripted input and
// a JSON report (see src/sim/sim_runner.h; --help for the options).
#include <fcntl.h>   // fcntl, open
#include <unistd.h>  // dup2, close

#include <iostream>
#include <string>
#include <vector>

#include "sim/sim_runner.h"

namespace {

// A standard stream started closed would hand its number to the next file
// opened (the log, a save slot) and the report would land there: hold it with
// /dev/null, and let a report meant for a closed standard output fail.
void HoldClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1) continue;
        const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null < 0) continue;
        if (null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
        if (fd == 1) std::cout.setstate(std::ios::badbit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    HoldClosedStandardStreams();
    std::vector<std::string> args(argv + 1, argv + argc);
    return SimRunner::Main(args, std::cout, std::cerr);
}
