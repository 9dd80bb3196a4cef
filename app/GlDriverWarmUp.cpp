#include "app/GlDriverWarmUp.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

// The dynamic loader's look-ups (dlinfo) are glibc's; elsewhere (the browser) nothing is loaded
// ahead.
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
#define UNROLL_GL_WARM_UP 1
#include <dlfcn.h>
#include <link.h>
#endif

namespace App {

namespace {

// Mesa ships its drivers as one file under many names (swrast, iris, radeonsi, ... are links to
// it): loading it by one name maps it for all of them.
constexpr const char* MesaDriverFile = "swrast_dri.so";

#if defined(UNROLL_GL_WARM_UP)
// What SDL loads for a window (GLX through the vendor-neutral libGL) and for EGL (the offscreen
// host, and libepoxy's look-ups): the small dispatch libraries.
constexpr const char* DispatchLibraries[] = {"libGL.so.1", "libEGL.so.1"};

std::string LoadedPath(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) {
        return {};
    }
    return map->l_name;
}
#endif

}  // namespace

GlDriverWarmUp::~GlDriverWarmUp() {
    Finish();
}

std::string GlDriverWarmUp::MesaDriverPath(const std::string& glLibrary, const char* driversPathVariable,
                                           const char* vendorVariable) {
    if (vendorVariable != nullptr && *vendorVariable != '\0' && std::string_view(vendorVariable) != "mesa") {
        return {};
    }
    std::filesystem::path folder;
    if (driversPathVariable != nullptr && *driversPathVariable != '\0') {
        const std::string_view paths(driversPathVariable);
        folder = std::string(paths.substr(0, paths.find(':')));
    } else if (!glLibrary.empty()) {
        folder = std::filesystem::path(glLibrary).parent_path() / "dri";
    }
    if (folder.empty()) {
        return {};
    }
    return (folder / MesaDriverFile).string();
}

void GlDriverWarmUp::Start() {
#if defined(UNROLL_GL_WARM_UP)
    if (_worker.joinable()) {
        return;
    }
    _worker = std::thread([this] {
        std::string glLibrary;
        for (const char* name : DispatchLibraries) {
            if (void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
                if (glLibrary.empty()) {
                    glLibrary = LoadedPath(handle);
                }
                _handles.push_back(handle);
            }
        }
        const std::string driver = MesaDriverPath(glLibrary, std::getenv("LIBGL_DRIVERS_PATH"),
                                                  std::getenv("__GLX_VENDOR_LIBRARY_NAME"));
        // The flags Mesa's own loader uses, so that its later load finds the file as it wants it.
        if (void* handle = driver.empty() ? nullptr : dlopen(driver.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
            _handles.push_back(handle);
        }
    });
#endif
}

void GlDriverWarmUp::Finish() {
    if (_worker.joinable()) {
        _worker.join();
    }
#if defined(UNROLL_GL_WARM_UP)
    for (void* handle : _handles) {
        dlclose(handle);
    }
#endif
    _handles.clear();
}

}  // namespace App
