/*
 * Trigger events keep a count of "Player" colliders, and the Light and AudioSource on the same
 * object follow it: an entry lights the lamp, and the return to zero switches both off.
 */
#include "game/world/streetLight.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"

namespace zn {

void streetLight::describe(Type<streetLight>& t) {
    t.field("playersInside", &streetLight::playersInside).check("playersInside", [](const streetLight& s) {
        return s.object().getComponent<Light>() ? "" : "a street lamp switches the Light on its own object: it has none";
    });
}
ZN_COMPONENT(streetLight)

// Counted per collider: a player made of several "Player" colliders keeps the lamp lit
// until the last of them is out.
void streetLight::OnTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    ++playersInside;
    if (auto* l = object().getComponent<Light>()) l->setEnabled(true);
    // Only the step from 0 to 1 starts the hum, so a second collider does not restart it.
    if (auto* hum = object().getComponent<AudioSource>(); hum && playersInside == 1 && hum->isActiveAndEnabled()) hum->Play();
}

void streetLight::OnTriggerExit(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    // Held at 0 for an exit with no counted entry: at -1 the next entry would only reach 0 and the
    // hum would not start.
    playersInside = std::max(0, playersInside - 1);
    if (playersInside > 0) return;
    if (auto* l = object().getComponent<Light>()) l->setEnabled(false);
    if (auto* hum = object().getComponent<AudioSource>()) hum->Stop();
}

}  // namespace zn
