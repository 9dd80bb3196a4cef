#pragma once
// The exit codes of the unroll executable (the README lists them for scripts and CI).

namespace App::ExitCode {

constexpr int Ok = 0;
// --check-content found faults, or the screenshot could not be written.
constexpr int Failed = 1;
// The command line cannot run (a bad option, no display for a window).
constexpr int BadUse = 2;
// The game could not start, or could not go on (its content is broken, no level builds).
constexpr int CannotStart = 3;
// --autoplay did not win the levels it was asked for.
constexpr int AutoPlayFailed = 4;
// The run played, but its progress was not saved (the save folder cannot be used, another copy
// of the game holds it, or a save failed).
constexpr int NotSaved = 5;

}  // namespace App::ExitCode
