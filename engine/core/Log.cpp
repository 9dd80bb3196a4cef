/*
 * Builds the one spdlog logger behind the Log calls and controls its level. The logger is created
 * on first use and shared by later calls. SetLevel writes the level twice: to g_level, which Level
 * returns, and to the logger, which filters by it.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <memory>

namespace Engine {

namespace {

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Trace:
            return spdlog::level::trace;
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warn:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
        case LogLevel::Off:
            return spdlog::level::off;
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return spdlog::level::info;
}

std::shared_ptr<spdlog::logger> MakeLogger() {
    // Log lines go to stderr so that stdout stays free for what the tools print.
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto logger = std::make_shared<spdlog::logger>("unroll", sink);
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    // Must agree with the initial g_level, or Level would report something else until the first
    // SetLevel.
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::warn);
    return logger;
}

LogLevel g_level = LogLevel::Info;

}  // namespace

spdlog::logger& Log::Logger() {
    static std::shared_ptr<spdlog::logger> logger = MakeLogger();
    return *logger;
}

void Log::SetLevel(LogLevel level) {
    g_level = level;
    Logger().set_level(ToSpd(level));
}

LogLevel Log::Level() {
    return g_level;
}

// Matches exactly, case included: "warn" succeeds, while "Warn" and "warning" return false and
// leave out untouched.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    struct Entry {
        std::string_view Name;
        LogLevel Level;
    };
    static constexpr Entry entries[] = {{"trace", LogLevel::Trace}, {"debug", LogLevel::Debug},
                                        {"info", LogLevel::Info},   {"warn", LogLevel::Warn},
                                        {"error", LogLevel::Error}, {"off", LogLevel::Off}};
    for (const Entry& e : entries) {
        if (e.Name == name) {
            out = e.Level;
            return true;
        }
    }
    return false;
}

}  // namespace Engine
