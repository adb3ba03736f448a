/*
 * Command-line front end that exits with BalanceMain's result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "balance/balance_main.h"

int main(int argc, char** argv) {
    // Starts past argv[0], the program name.
    return BalanceMain::Main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
