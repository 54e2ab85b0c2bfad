/*
 * Builds two-colour lines and writes them to the console by severity. The LogObject overloads
 * derive a title from the object and pass it to Dispatch, which picks one of the three severity
 * methods; those add their colours and meet in Format. The colour strings are read on every call,
 * so a change shows from the next line on.
 */
#include "services/log/ColoredLog.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Component.h"
#include "platform/log/Console.h"

namespace Korvane {

std::string ColoredLog::Format(std::string_view titleColor, std::string_view title,
                               std::string_view contentColor, std::string_view content) {
    std::string line;
    // The fixed markup is 34 characters and two "#rrggbb" colours add 14, hence 48. Longer colour
    // names may only cost a reallocation.
    line.reserve(title.size() + content.size() + 48);
    line.append("<color=").append(titleColor).append(">").append(title);
    line.append("</color>: <color=").append(contentColor).append(">").append(content);
    line.append("</color>");
    return line;
}

void ColoredLog::LogMessage(std::string_view title, std::string_view content) {
    platform::Console::Info(Format(title_message, title, content_message, content));
}

void ColoredLog::LogWarning(std::string_view title, std::string_view content) {
    platform::Console::Warning(Format(title_warning, title, content_warning, content));
}

void ColoredLog::LogError(std::string_view title, std::string_view content) {
    platform::Console::Error(Format(title_error, title, content_error, content));
}

void ColoredLog::LogObject(const platform::Object& obj, std::string_view content, LogType type) {
    std::string title = obj.Type().shortName;
    // HasOwner is tested before Owner is called; a component without an owner keeps the bare class
    // name as its title.
    if (const auto* c = dynamic_cast<const platform::Component*>(&obj); c && c->HasOwner())
        title.append(" (").append(c->Owner().Name()).append(")");
    Dispatch(title, content, type);
}

void ColoredLog::Dispatch(const std::string& title, std::string_view content, LogType type) {
    switch (type) {
        case LogType::ERROR:
            LogError(title, content);
            break;
        case LogType::WARNING:
            LogWarning(title, content);
            break;
        default:
            LogMessage(title, content);
            break;
    }
}

std::string ColoredLog::ShortClassName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'd buffer, which must go back through free, or null on
    // failure, in which case the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop namespaces but keep template arguments whole: cut at the last "::" before any '<'.
    const size_t cut = name.rfind("::", name.find('<'));
    // For "a::B<c::D>" the search runs back from the '<' at 4, finds "::" at 1 and yields
    // "B<c::D>". Without a '<' it covers the whole name.
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

}  // namespace Korvane
