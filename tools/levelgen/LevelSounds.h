#pragma once
// Which sound plays on which event of a level: the addresses of the "Sound" entries the
// generated templates name (content/Sounds/, made by unroll_soundgen).

#include <string>

namespace Tools::LevelGen::LevelSounds {

inline const std::string Tap = "Sounds/Tap";         // a roll tapped
inline const std::string Unroll = "Sounds/Unroll";   // a roll unrolling (loops)
inline const std::string BackUp = "Sounds/Thud";     // a roll backing up from a higher one
inline const std::string Blocked = "Sounds/Wiggle";  // the higher roll it ran into
inline const std::string Coin = "Sounds/Coin";       // a finished roll's coin spinning up
inline const std::string CoinTick = "Sounds/Tick";   // a coin landing in the win window's total
inline const std::string Win = "Sounds/Win";         // the level won, with the confetti
inline const std::string Click = "Sounds/Click";     // every button

}  // namespace Tools::LevelGen::LevelSounds
