#pragma once
// The playable characters' laugh voices, held by one object that lives across scene loads
// so the level HUD can play the laugh that fits the chosen character. The first scene
// that holds one keeps it; a copy in a later scene removes itself.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class UIController;

class AudioManager : public Component {
public:
    static AudioManager* instance;

    UIController* ui = nullptr;        // the level's HUD, found by AudioSet
    Object* malelaughing = nullptr;    // audio source: laugh of characters 1-5
    Object* femal_laughing = nullptr;  // audio source: laugh of character 6
    std::string femalelaugh = "laugh_female";  // clip AudioSet puts into femal_laughing

    static void describe(Type<AudioManager>& t);
    void Awake() override;
    void OnDestroy() override;

    // Links the voices to the loaded level's HUD and loads the female laugh.
    void AudioSet();
    // The laugh of a character number (6 the female, any other a male).
    void playLaugh(int character);
    void stopLaughs();
};

}  // namespace zn
