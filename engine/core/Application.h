#pragma once
// What the game asks of the application: frame rate, where to keep data, quitting, and the
// platform's notices that the app is about to be sent to the background and is back.

#include "engine/core/Event.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

class Application {
public:
    Application();

    // Frames per second the host aims for; -1 lets the host choose (60 on desktop).
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Where the game keeps its files. Default: $XDG_DATA_HOME/unroll, else ~/.local/share/unroll.
    const std::filesystem::path& PersistentDataPath() const { return _persistentDataPath; }
    void SetPersistentDataPath(std::filesystem::path path) { _persistentDataPath = std::move(path); }
    static std::filesystem::path DefaultPersistentDataPath();

    // The content directory the asset system reads from.
    const std::filesystem::path& ContentPath() const { return _contentPath; }
    void SetContentPath(std::filesystem::path path) { _contentPath = std::move(path); }

    // Asks the host to end the run through its clean shutdown path.
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    // The game cannot go on (its start-up failed, or no level can be built): the host ends the run
    // with an error, or shows an error screen where a player is watching. The first report
    // stands; later ones are only logged.
    void ReportFatalError(std::string why);
    const std::optional<std::string>& FatalError() const { return _fatalError; }

    // The game is ready to be played (its first level stands). Until then the host watches the
    // start-up for a fatal error.
    void SetReady() { _ready = true; }
    bool IsReady() const { return _ready; }

    // The player's progress is not being kept: saving is off for this run, or a save failed.
    // The hosts say so in their exit code, the one sign a headless or offscreen run gives. A
    // later save that goes through keeps the progress after all and clears the failure.
    void ReportSaveFailure(std::string why);
    void ReportSaveSuccess() { _saveFailure.reset(); }
    const std::optional<std::string>& SaveFailure() const { return _saveFailure; }

    // Raised when the platform is about to send the app to the background (a phone may kill it
    // there without further notice).
    Event<> WillEnterBackground;
    // Raised when the app is back in front of the player after WillEnterBackground.
    Event<> DidEnterForeground;

private:
    int _targetFrameRate = -1;
    std::filesystem::path _persistentDataPath;
    std::filesystem::path _contentPath;
    bool _quitRequested = false;
    bool _ready = false;
    std::optional<std::string> _fatalError;
    std::optional<std::string> _saveFailure;
};

}  // namespace Engine
