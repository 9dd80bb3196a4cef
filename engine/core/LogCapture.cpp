/*
 * Collects log lines in memory by adding its own sink to the shared logger for as long as the
 * capture lives. Messages that pass the logger's level reach the sink, possibly from several
 * threads. The queries search a copy of the lines, so logging can go on meanwhile.
 */
#include "engine/core/LogCapture.h"

#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>

#include <algorithm>

namespace Engine {

class LogCapture::Sink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> Snapshot() {
        std::lock_guard lock(mutex_);
        return _lines;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        _lines.clear();
    }

protected:
    // base_sink calls this with mutex_ already held, so locking it here would deadlock. With
    // spdlog's default level names, Log::Warn("x") is stored as "warning: x".
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::string line(spdlog::level::to_string_view(msg.level).data(),
                         spdlog::level::to_string_view(msg.level).size());
        line += ": ";
        line.append(msg.payload.data(), msg.payload.size());
        _lines.push_back(std::move(line));
    }
    void flush_() override {}

private:
    std::vector<std::string> _lines;
};

LogCapture::LogCapture() : _sink(std::make_shared<Sink>()) {
    Log::Logger().sinks().push_back(_sink);
}

LogCapture::~LogCapture() {
    auto& sinks = Log::Logger().sinks();
    // Removes by pointer, so other captures alive at the time keep their sinks.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
}

std::vector<std::string> LogCapture::Lines() const {
    return _sink->Snapshot();
}

bool LogCapture::Contains(const std::string& fragment) const {
    return CountContaining(fragment) > 0;
}

bool LogCapture::Contains(const std::string& a, const std::string& b) const {
    for (const std::string& line : Lines()) {
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Counts lines, not occurrences: the line "a a" adds one for "a".
std::size_t LogCapture::CountContaining(const std::string& fragment) const {
    std::size_t n = 0;
    for (const std::string& line : Lines()) {
        if (line.find(fragment) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

void LogCapture::Clear() {
    _sink->Clear();
}

}  // namespace Engine
