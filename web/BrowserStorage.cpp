#include "web/BrowserStorage.h"

#include <emscripten.h>

namespace Web {

std::filesystem::path BrowserStorage::Folder() {
    return "/unroll";
}

void BrowserStorage::Flush() {
    // unrollFlushStorage is defined by web/pre.js, which knows whether a flush is running.
    EM_ASM({ unrollFlushStorage(); });
}

}  // namespace Web
