#pragma once
// Records every log line while it lives; tests use it to check that a failure was logged.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line recorded so far, formatted as "level: message".
    std::vector<std::string> Lines() const;
    // True if a recorded line contains every one of the given fragments.
    bool Contains(const std::string& fragment) const;
    bool Contains(const std::string& a, const std::string& b) const;
    std::size_t CountContaining(const std::string& fragment) const;
    void Clear();

private:
    class Sink;
    std::shared_ptr<Sink> _sink;
};

}  // namespace Engine
