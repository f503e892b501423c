/*
 * Registers the delay and PlayAnim by name; PlayAnim passes its own object to the shared tween
 * toggle.
 */
#include "game/level/PlayUIAnim.h"

#include "game/level/SceneAccess.h"

namespace zn {

void PlayUIAnim::describe(Type<PlayUIAnim>& t) {
    t.field("delay", &PlayUIAnim::delay).op("PlayAnim", &PlayUIAnim::PlayAnim);
}
ZN_COMPONENT(PlayUIAnim)

void PlayUIAnim::PlayAnim() { access::toggleTween(&object()); }

}  // namespace zn
