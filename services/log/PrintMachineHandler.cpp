/*
 * Formats and writes the lines that Print lets through: errors go out unchanged, debug lines with
 * optional colour markup. Write does not test printON itself, so new callers should go through
 * Print.
 */
#include "services/log/PrintMachineHandler.h"

#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"

void PrintMachineHandler::Write(std::string_view message, TYPE type, COLOR color) {
    if (type == TYPE::ERROR) {
        platform::Console::Error(message);
        return;
    }
    // An enum class variable can hold values outside its enumerators; such a type ends here
    // without output.
    if (type != TYPE::DEBUG) return;
    // Stays null for NONE and for unknown colours, which sends the message on as it is, without
    // building a string.
    const char* open = nullptr;
    switch (color) {
        case COLOR::YELLOW:
            open = "<color=yellow>";
            break;
        case COLOR::GREEN:
            open = "<color=green>";
            break;
        case COLOR::RED:
            open = "<color=red>";
            break;
        default:
            break;
    }
    if (!open) {
        platform::Console::Info(message);
        return;
    }
    std::string line(open);
    line.append(message).append("</color>");
    platform::Console::Info(line);
}

void PrintMachineHandler::Reflect(platform::Reflector<PrintMachineHandler>&) {}

PLATFORM_REGISTER_TYPE(PrintMachineHandler)
PLATFORM_REGISTER_ENUM(PrintMachineHandler::TYPE, {"DEBUG", PrintMachineHandler::TYPE::DEBUG},
                       {"ERROR", PrintMachineHandler::TYPE::ERROR})
PLATFORM_REGISTER_ENUM(PrintMachineHandler::COLOR, {"NULL", PrintMachineHandler::COLOR::NONE},
                       {"YELLOW", PrintMachineHandler::COLOR::YELLOW},
                       {"GREEN", PrintMachineHandler::COLOR::GREEN},
                       {"RED", PrintMachineHandler::COLOR::RED})
