// laundry-tables: converts tables between their JSON source and the binary
// table file the game reads.
//   laundry-tables encode TYPE IN.json -o OUT
//   laundry-tables decode TYPE IN          (JSON to standard output)
// TYPE is GAME_CONSTANT, ITEMS, ITEMS_TYPE or LEVEL. Exit codes: 0 done,
// 1 bad input (one error line naming the file and field), 2 usage error.
#pragma once
#include <ostream>
#include <string>
#include <vector>

class TableTool {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitBadInput = 1;
    static constexpr int kExitUsage = 2;

    // args: the command line without the program name.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};
