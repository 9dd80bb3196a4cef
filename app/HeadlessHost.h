#pragma once
// The headless host: no window, no GPU. Used by tests, benchmarks and automated play.

#include "app/IHost.h"

namespace App {

class HeadlessHost final : public IHost {
public:
    explicit HeadlessHost(bool paceFrames) : _paceFrames(paceFrames) {}
    bool Open(Engine::World&, std::string&) override { return true; }
    bool PumpEvents(Engine::World&) override { return true; }
    void EndFrame(Engine::World&) override {}
    bool WantsFramePacing() const override { return _paceFrames; }
    void Close() override {}

private:
    bool _paceFrames;
};

}  // namespace App
