#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Object.h"

namespace Korvane {

/// Two-part console lines, a title and a content, each in its own colour, with one colour
/// scheme per severity. A utility for game code; every call writes exactly one line.
class ColoredLog {
public:
    ColoredLog() = delete;

    enum class LogType : int32_t { MESSAGE = 0, WARNING = 1, ERROR = 2 };

    // The scheme (#rrggbb); any code may change it.
    static inline std::string title_message = "#12916b";
    static inline std::string title_warning = "#fff34f";
    static inline std::string title_error = "#a21839";
    static inline std::string content_message = "#fff7e9";
    static inline std::string content_warning = "#e97b21";
    static inline std::string content_error = "#d44b49";

    static void LogMessage(std::string_view title, std::string_view content);
    static void LogWarning(std::string_view title, std::string_view content);
    static void LogError(std::string_view title, std::string_view content);

    /// Titled after the class of `obj` (no namespace), plus " (<object name>)" when it is a
    /// component on a scene object. ERROR and WARNING pick their scheme; anything else,
    /// values outside the enumeration included, is an info line.
    static void LogObject(const platform::Object& obj, std::string_view content, LogType type);
    /// The same for an object the engine does not reflect: titled after its C++ class.
    template <class T>
    requires(!std::is_base_of_v<platform::Object, T>) static void LogObject(
        const T& obj, std::string_view content, LogType type) {
        Dispatch(ShortClassName(typeid(obj)), content, type);
    }

    /// "<color=T>title</color>: <color=C>content</color>".
    static std::string Format(std::string_view titleColor, std::string_view title,
                              std::string_view contentColor, std::string_view content);

private:
    static std::string ShortClassName(const std::type_info& type);
    static void Dispatch(const std::string& title, std::string_view content, LogType type);
};

}  // namespace Korvane
