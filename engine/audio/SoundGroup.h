#pragma once
// What kind of sound a clip is, for the mix and its loudness figures: every library clip
// belongs to one group, and a run measured with --audio-levels reports each group's
// loudness on its own.
#include <array>

namespace zn {

enum class SoundGroup { Music, Ambience, Voices, Hits, Steps, Vehicles, SetPieces, Interface };

constexpr int kSoundGroupCount = 8;

// "music", "ambience", "voices", "hits" (blows, swings and guns), "steps" (steps and the
// body's cloth, jumps and landings), "vehicles", "set pieces" (lamps, sparks), "interface".
inline const char* soundGroupName(SoundGroup g) {
    static constexpr std::array<const char*, kSoundGroupCount> names = {
        "music", "ambience", "voices", "hits", "steps", "vehicles", "set pieces", "interface"};
    return names[size_t(g)];
}

}  // namespace zn
