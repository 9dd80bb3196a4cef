/*
 * Both ways of writing go through TemporaryFile, which creates a uniquely named file beside the
 * target, takes the whole text, flushes it and closes it. Write then renames that file over the
 * target and flushes the directory, while WriteTemporary stops before the rename and leaves the
 * file for the caller. Until Keep() is called the destructor deletes the file, so an exception on
 * the way cleans up after itself. RemoveLeftovers finds by name what a crash kept from that
 * cleanup.
 */
#include "Services/SaveLoad/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Services::SaveLoad {

namespace {

std::string Why() {
    return std::strerror(errno);
}

// Closes the descriptor and, unless Keep() was called, deletes the temporary file: a write that
// fails half-way leaves nothing behind.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) {
        std::string pattern = target.string() + ".tmp.XXXXXX";
        // mkostemp replaces the six X's in place, so it needs a writable, null-terminated copy.
        // The name stays in the target's directory because rename cannot cross file systems.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        _fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (_fd < 0) {
            throw std::runtime_error("cannot write beside " + target.string() + ": " + Why());
        }
        _path = name.data();
        // mkostemp makes the file 0600; a save is as readable as any other file of the player's.
        ::fchmod(_fd, 0644);
    }
    ~TemporaryFile() {
        Close();
        if (!_kept) {
            ::unlink(_path.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void WriteAll(std::string_view text) {
        std::size_t done = 0;
        // One write may take only part of the text: if 3 of 10 bytes go out, the next call starts
        // at byte 3 with 7 left.
        while (done < text.size()) {
            const ssize_t n = ::write(_fd, text.data() + done, text.size() - done);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw std::runtime_error("cannot write " + _path.string() + ": " + Why());
            }
            done += static_cast<std::size_t>(n);
        }
        // Without this flush the rename could reach the disk before the text, and a power cut
        // could leave an empty file under the target's name.
        if (::fsync(_fd) != 0) {
            throw std::runtime_error("cannot flush " + _path.string() + ": " + Why());
        }
        // _fd becomes -1 before the result is checked, so the destructor does not close the same
        // number again when this throws.
        if (::close(std::exchange(_fd, -1)) != 0) {
            throw std::runtime_error("cannot write " + _path.string() + ": " + Why());
        }
    }
    const std::filesystem::path& Path() const { return _path; }
    void Keep() { _kept = true; }

private:
    void Close() {
        if (_fd >= 0) {
            ::close(std::exchange(_fd, -1));
        }
    }

    int _fd = -1;
    std::filesystem::path _path;
    bool _kept = false;
};

}  // namespace

std::filesystem::path AtomicFile::WriteTemporary(const std::filesystem::path& path, std::string_view text) {
    TemporaryFile tmp(path);
    tmp.WriteAll(text);
    tmp.Keep();
    return tmp.Path();
}

void AtomicFile::Write(const std::filesystem::path& path, std::string_view text) {
    TemporaryFile tmp(path);
    tmp.WriteAll(text);
    if (::rename(tmp.Path().c_str(), path.c_str()) != 0) {
        throw std::runtime_error("cannot replace " + path.string() + ": " + Why());
    }
    // The rename has used up the temporary name, so the destructor has nothing left to unlink.
    tmp.Keep();
    // Flush the directory too, so the rename itself survives a power cut.
    const int dir =
        ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool AtomicFile::IsTemporaryFor(const std::filesystem::path& path, const std::filesystem::path& candidate) {
    const std::string stem = path.filename().string() + ".tmp";
    const std::string name = candidate.filename().string();
    // For SaveData.json, "SaveData.json.tmp" and "SaveData.json.tmp.a1B2c3" match, but
    // "SaveData.json.tmpfile" does not.
    return name == stem || name.starts_with(stem + ".");
}

int AtomicFile::RemoveLeftovers(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path dir = path.parent_path().empty() ? "." : path.parent_path();
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::error_code typeError;
        if (IsTemporaryFor(path, entry.path()) && entry.is_regular_file(typeError) &&
            std::filesystem::remove(entry.path(), typeError)) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace Services::SaveLoad
