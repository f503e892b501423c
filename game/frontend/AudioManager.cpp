/*
 * Awake claims the shared instance pointer and keeps its object across scene loads. AudioSet then
 * takes the current HUD and sets the female clip, while the laugh calls reach the audio sources by
 * method name.
 */
#include "game/frontend/AudioManager.h"

#include "engine/core/Engine.h"
#include "game/level/SceneAccess.h"
#include "game/level/UIController.h"

namespace zn {

AudioManager* AudioManager::instance = nullptr;

void AudioManager::describe(Type<AudioManager>& t) {
    t.field("ui", &AudioManager::ui)
        .field("malelaughing", &AudioManager::malelaughing)
        .required("the laugh of characters 1 to 5 at level complete")
        .field("femal_laughing", &AudioManager::femal_laughing)
        .required("the laugh of character 6 at level complete")
        .field("femalelaugh", &AudioManager::femalelaugh)
        .op("AudioSet", &AudioManager::AudioSet);
}
ZN_COMPONENT(AudioManager)

void AudioManager::Awake() {
    if (instance && instance != this) {
        destroy(&object());
        return;
    }
    instance = this;
    scenes().dontDestroyOnLoad(object());
}

void AudioManager::OnDestroy() {
    // A duplicate destroyed by Awake never became the instance, so this check keeps the survivor's
    // pointer intact.
    if (instance == this) instance = nullptr;
}

void AudioManager::AudioSet() {
    ui = UIController::instance;
    access::setField(femal_laughing, "clip", femalelaugh);
}

void AudioManager::playLaugh(int character) { access::call(character == 6 ? femal_laughing : malelaughing, "Play"); }

// Stops both sources because nothing records which laugh was started.
void AudioManager::stopLaughs() {
    access::call(malelaughing, "Stop");
    access::call(femal_laughing, "Stop");
}

}  // namespace zn
