#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/crewrun/Commands.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    try {
        return crewrun::Main(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // The engine keeps exceptions inside its hooks; this only catches the runner's own.
        std::cerr << "crewrun: stopped by an internal error: " << e.what() << "\n";
        return 1;
    }
}
