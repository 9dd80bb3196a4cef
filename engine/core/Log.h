#pragma once
// One logger for the engine and the game, on spdlog.
// Log::Info("Level {} loaded", n) formats with fmt syntax.

#include <spdlog/spdlog.h>

#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Trace, Debug, Info, Warn, Error, Off };

class Log {
public:
    template <class... Args>
    static void Trace(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        Logger().trace(fmt, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        Logger().debug(fmt, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        Logger().info(fmt, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        Logger().warn(fmt, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        Logger().error(fmt, std::forward<Args>(args)...);
    }

    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // "trace", "debug", "info", "warn", "error", "off"; false if the name is unknown.
    static bool ParseLevel(std::string_view name, LogLevel& out);

    // The underlying logger; sinks may be added (LogCapture does so in tests).
    static spdlog::logger& Logger();
};

}  // namespace Engine
