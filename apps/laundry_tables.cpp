// laundry-tables: JSON table sources <-> binary table files (see data/table_tool.h).
#include <iostream>
#include <string>
#include <vector>

#include "data/table_tool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return TableTool::Run(args, std::cout, std::cerr);
}
