#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/crewrun/Commands.h"
#include "app/crewrun/PlayExit.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    try {
        const int status = crewrun::Main(args, std::cout, std::cerr);
        if (crewrun::WindowLeftToExit()) crewrun::EndPlayProcess(status);
        return status;
    } catch (const std::exception& e) {
        // The engine keeps exceptions inside its hooks; this only catches the runner's own.
        std::cerr << "crewrun: stopped by an internal error: " << e.what() << "\n";
        return 1;
    }
}
