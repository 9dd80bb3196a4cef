#pragma once
// FontLibrary: the fonts a world has loaded, each read once and shared by every text. A world
// module; Text adds it to its world when the first text wakes.
//
// A font that cannot be used (missing, not a font, truncated) is a content fault, but it must not
// leave a level without words: Get logs it once and hands out the default font instead. Only if the
// default cannot be read either is there no font (nullptr), and text draws nothing.

#include "engine/ui/Font.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace Engine {

class FontLibrary {
public:
    // Where a text's font name points: an absolute path as it is (the system's fonts), a relative
    // one inside the content directory.
    static std::filesystem::path Resolve(const std::filesystem::path& contentDir, const std::string& name);

    // The font at path, loaded on first use; the default font if it cannot be used (logged once);
    // nullptr if neither can.
    std::shared_ptr<const Font> Get(const std::filesystem::path& path);
    std::shared_ptr<const Font> Default() { return Get(Font::DefaultPath); }

    // A host that draws text sets this before the first text wakes: every font then starts baking
    // its atlas on a worker thread as it loads, and text shows once the bake is done. Off (the
    // default), a world that never draws never bakes.
    void SetPrepareAtlases(bool prepare) { _prepareAtlases = prepare; }
    // A host without threads sets this instead: every font then bakes its glyphs as text first
    // lays them out (Font::BakeOnDemand), so a screen pays for the glyphs it shows.
    void SetBakeOnDemand(bool onDemand) { _bakeOnDemand = onDemand; }
    // Waits for every bake still running (a run with a fixed frame time draws the same frames on
    // every machine, so text may not race them).
    void WaitForAtlases() const;

private:
    // The font at path, or nullptr after logging why not (once per path).
    std::shared_ptr<const Font> TryLoad(const std::filesystem::path& path);
    // Starts the font's atlas the way this library was told to.
    void Prepare(const Font& font) const;

    std::map<std::filesystem::path, std::shared_ptr<const Font>> _fonts;  // nullptr: cannot be used
    bool _prepareAtlases = false;
    bool _bakeOnDemand = false;
};

}  // namespace Engine
