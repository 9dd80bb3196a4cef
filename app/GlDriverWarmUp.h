#pragma once
// GlDriverWarmUp: maps the OpenGL libraries on a worker thread while SDL connects to the display.
//
// Opening a GL window spends most of its time in the dynamic loader: Mesa's driver and the LLVM it
// brings (llvmpipe, radeonsi) take some 15 ms to load and relocate, and SDL loads them only after
// its video start-up (the display connection, the keyboard's input method) is over. The worker
// loads the same files in the meantime, so that when SDL and the driver ask for them they are
// there already. It changes nothing else: the driver is still chosen and started by the GL
// library itself, and a file that is not there (another vendor's driver, no Mesa) is skipped.

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace App {

class GlDriverWarmUp {
public:
    GlDriverWarmUp() = default;
    ~GlDriverWarmUp();
    GlDriverWarmUp(const GlDriverWarmUp&) = delete;
    GlDriverWarmUp& operator=(const GlDriverWarmUp&) = delete;

    // Starts the worker; a second call does nothing.
    void Start();
    // Waits for the worker and lets go of what it loaded: by then whoever needs a library has
    // loaded it too, and what nobody took is unloaded again.
    void Finish();

    // The Mesa driver file to load ahead, or "" for none: the first folder of LIBGL_DRIVERS_PATH
    // when that is set, else the "dri" folder beside the GL library at glLibrary. None when
    // __GLX_VENDOR_LIBRARY_NAME names a vendor other than Mesa, nor when another vendor's GL is
    // installed (otherVendorInstalled) and neither variable asks for Mesa: the display may well
    // pick that vendor, and Mesa's LLVM, once loaded, stays (some 10 MB of private memory).
    static std::string MesaDriverPath(const std::string& glLibrary, const char* driversPathVariable,
                                      const char* vendorVariable, bool otherVendorInstalled = false);

private:
    // On the worker: the variables' values as Start found them.
    void Load(std::optional<std::string> driversPath, std::optional<std::string> vendor);

    std::thread _worker;
    std::vector<void*> _handles;  // written by the worker, read after it has been joined
};

}  // namespace App
