#include "web/WebHost.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/FontLibrary.h"
#include "web/BrowserStorage.h"

#include <emscripten/html5.h>

namespace Web {

WebHost::~WebHost() {
    Close();
}

bool WebHost::Open(Engine::World& world, std::string& error) {
    if (!GlHost::Open(world, error)) {
        return false;
    }
    // No worker to bake the font atlases on: each glyph is baked when text first shows it, so
    // the first screen pays for its few dozen glyphs rather than for every one of two fonts.
    if (auto* fonts = world.FindModule<Engine::FontLibrary>()) {
        fonts->SetBakeOnDemand(true);
    }
    _world = &world;
    emscripten_set_visibilitychange_callback(
        this, false, [](int type, const EmscriptenVisibilityChangeEvent* e, void* host) {
            return OnVisibilityChange(type, e, host);
        });
    emscripten_set_beforeunload_callback(
        this, [](int type, const void* e, void* host) { return OnBeforeUnload(type, e, host); });
    return true;
}

void WebHost::Close() {
    if (_world != nullptr) {
        emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
        emscripten_set_beforeunload_callback(nullptr, nullptr);
        _world = nullptr;
    }
    GlHost::Close();
}

int WebHost::OnVisibilityChange(int, const void* event, void* host) {
    auto* self = static_cast<WebHost*>(host);
    if (static_cast<const EmscriptenVisibilityChangeEvent*>(event)->hidden) {
        self->EnterBackground();
    } else {
        self->EnterForeground();
    }
    return 1;
}

const char* WebHost::OnBeforeUnload(int, const void*, void* host) {
    // A reload or a closed tab: save as for the background, and ask the player nothing.
    static_cast<WebHost*>(host)->EnterBackground();
    return nullptr;
}

void WebHost::EnterBackground() {
    if (_inBackground || _world == nullptr) {
        return;
    }
    _inBackground = true;
    // The game saves on this notice; the page gets no frames while hidden, so it runs here, now.
    _world->GetApplication().WillEnterBackground.Raise();
    BrowserStorage::Flush();
}

void WebHost::EnterForeground() {
    if (!_inBackground || _world == nullptr) {
        return;
    }
    _inBackground = false;
    _world->GetApplication().DidEnterForeground.Raise();
}

}  // namespace Web
