#include "app/GlDriverWarmUp.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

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
// Another vendor's GLX and EGL libraries, installed beside the dispatch libraries.
constexpr const char* OtherVendorLibraries[] = {"libGLX_nvidia.so.0", "libEGL_nvidia.so.0"};

bool OtherVendorInstalled(const std::string& glLibrary) {
    if (glLibrary.empty()) {
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(glLibrary).parent_path();
    std::error_code error;
    for (const char* name : OtherVendorLibraries) {
        if (std::filesystem::exists(folder / name, error)) {
            return true;
        }
    }
    return false;
}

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
                                           const char* vendorVariable, bool otherVendorInstalled) {
    const bool vendorSet = vendorVariable != nullptr && *vendorVariable != '\0';
    if (vendorSet && std::string_view(vendorVariable) != "mesa") {
        return {};
    }
    std::filesystem::path folder;
    if (driversPathVariable != nullptr && *driversPathVariable != '\0') {
        const std::string_view paths(driversPathVariable);
        folder = std::string(paths.substr(0, paths.find(':')));
    } else if (otherVendorInstalled && !vendorSet) {
        return {};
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
    // The variables are read here, on the caller's thread, rather than beside SDL's start.
    auto copy = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    try {
        _worker = std::thread(&GlDriverWarmUp::Load, this, copy("LIBGL_DRIVERS_PATH"),
                              copy("__GLX_VENDOR_LIBRARY_NAME"));
    } catch (const std::system_error&) {
        // No thread to spare: SDL loads the libraries itself, as it would have anyway.
    }
#endif
}

void GlDriverWarmUp::Load(std::optional<std::string> driversPath, std::optional<std::string> vendor) {
#if defined(UNROLL_GL_WARM_UP)
    std::string glLibrary;
    for (const char* name : DispatchLibraries) {
        if (void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
            if (glLibrary.empty()) {
                glLibrary = LoadedPath(handle);
            }
            _handles.push_back(handle);
        }
    }
    const std::string driver =
        MesaDriverPath(glLibrary, driversPath ? driversPath->c_str() : nullptr,
                       vendor ? vendor->c_str() : nullptr, OtherVendorInstalled(glLibrary));
    // Local: nothing of the driver joins the process's symbols unless Mesa's own load (which asks
    // for global) takes it, so another vendor's libraries never see it.
    if (void* handle = driver.empty() ? nullptr : dlopen(driver.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        _handles.push_back(handle);
    }
#else
    (void)driversPath;
    (void)vendor;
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
