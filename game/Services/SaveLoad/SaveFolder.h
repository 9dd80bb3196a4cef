#pragma once
// The folder the save lives in, held for one run: created if missing, checked for writing, and
// locked (an advisory lock on the folder itself), so that of two copies of the game started on
// one data directory only the first writes there. A copy that cannot have the folder plays
// without saving; it may still read the save, since every write replaces the file in one step.

#include <filesystem>
#include <optional>
#include <string>

namespace Services::SaveLoad {

class SaveFolder {
public:
    explicit SaveFolder(std::filesystem::path path);
    ~SaveFolder();
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // True when this run may write in the folder: it exists (or was made), takes files, and no
    // other copy of the game holds it.
    bool IsWritable() const { return _whyNot.empty(); }
    // Why the folder cannot be written, as a sentence part: "another copy of the game is using it".
    const std::string& WhyNotWritable() const { return _whyNot; }

    // Moves file out of the way without touching its bytes: to "<file>.corrupt", or, when a kept
    // copy of that name exists already, to "<file>.corrupt.2", ".3" and so on, never over an
    // earlier one. Gives the new path, or nothing (and why) when it cannot be moved.
    std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file,
                                                   std::string& whyNot) const;
    // The same for a caller that knows it may write in the file's folder (the settings file, which
    // lives beside the save and follows the save's verdict on the folder).
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                          std::string& whyNot);

private:
    void Open();

    std::filesystem::path _path;
    int _fd = -1;
    std::string _whyNot;
};

}  // namespace Services::SaveLoad
