// Any bytes at all may stand in the save file (an edit by hand, a disk fault, another program's
// file). Whatever they are, reading them must not throw, and progress it gives must have its
// levels, counts that are never negative (the level number itself is brought into range by the
// level factory, which knows the level data), and write back unchanged.

#include "Services/SaveLoad/ProgressJson.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace {

using Services::SaveLoad::ProgressJson;

[[noreturn]] void Broken(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "save reader: %s%s%.*s\n", what, detail.empty() ? "" : ": ",
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

std::string Describe(const Data::DataGame& p) {
    return ProgressJson::Write(p) + (p.DataLevels ? "" : " (no DataLevels)");
}

std::optional<Data::DataGame> ReadOrAbort(std::string_view text, std::string& whyNot) {
    try {
        return ProgressJson::Read(text, whyNot);
    } catch (const std::exception& e) {
        Broken("reading threw", e.what());
    } catch (...) {
        Broken("reading threw something that is not a std::exception");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string whyNot;
    const std::optional<Data::DataGame> progress = ReadOrAbort(text, whyNot);
    if (!progress) {
        // The warning the player's log gets must say why the file was set aside.
        if (whyNot.empty()) {
            Broken("no progress and no reason");
        }
        return 0;
    }
    if (!progress->DataLevels) {
        Broken("progress without DataLevels");
    }
    if (progress->DataLevels->CountFinishLevel < 0) {
        Broken("CountFinishLevel below 0", Describe(*progress));
    }
    if (progress->CountCoin < 0) {
        Broken("CountCoin below 0", Describe(*progress));
    }

    // What the game reads it must be able to save and read again as the same progress.
    const std::string written = ProgressJson::Write(*progress);
    std::string whyNotAgain;
    const std::optional<Data::DataGame> again = ReadOrAbort(written, whyNotAgain);
    if (!again) {
        Broken("its own save is unreadable", written + " (" + whyNotAgain + ")");
    }
    if (!(*again == *progress)) {
        Broken("its own save reads back different", written + " became " + Describe(*again));
    }
    return 0;
}
