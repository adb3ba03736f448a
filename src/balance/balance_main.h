// BalanceMain: laundry-balance. Runs laundry-sim (beside this program, or
// --sim) once per seed and profile, in parallel, each on a data directory of
// its own under a temporary folder that is removed at the end, shows
// "12/24 runs, 35 s" while they run, reads their reports and writes the page
// (balance_page.h), atomically.
//
// Exit codes: 0 the page was written; 1 a failed run, a report that cannot
// be read, a targets file in error, a page that cannot be written; 2 a bad
// command line. Every failure is one line on the error stream.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

class BalanceMain {
public:
    static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};
