/*
 * Runs a scripted chain of explosions as one timed sequence. Start picks the character model
 * through chooseModel before it starts Cut_Scn, because that sequence points the camera at
 * CutScn_Player, which chooseModel sets. Between its waits Cut_Scn swaps the gameplay camera and
 * controls for the cutscene ones, sets off Explosion_part in list order and calls throwObject for
 * the first four. describe registers the fields by name and checks that each of those throws has
 * an object and a bomb child. The game manager and the UI controller are both optional: steps that
 * need them are skipped without them.
 */
#include "game/world/BombExp.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/GameManager.h"
#include "game/level/SceneAccess.h"
#include "game/level/UIController.h"
#include "game/world/CameraFollow.h"
#include "game/world/CameraShaker.h"

namespace zn {

void BombExp::describe(Type<BombExp>& t) {
    t.field("gm", &BombExp::gm)
        .field("isGamemanager", &BombExp::isGamemanager)
        .field("isCutscn", &BombExp::isCutscn)
        .field("isFade", &BombExp::isFade)
        .field("malezanter", &BombExp::malezanter)
        .required("the model of characters 1 to 5")
        .field("femalezanter", &BombExp::femalezanter)
        .required("the model of character 6")
        .field("nose", &BombExp::nose)
        .field("ZanterMask", &BombExp::ZanterMask)
        .field("zanterbody", &BombExp::zanterbody)
        .field("zanterbottom", &BombExp::zanterbottom)
        .field("zanterhair", &BombExp::zanterhair)
        .field("zanterTop", &BombExp::zanterTop)
        .field("CutScn_Player", &BombExp::CutScn_Player)
        .field("Camera_CutScn", &BombExp::Camera_CutScn)
        .required("the camera the cutscene is filmed through")
        .field("Explosion_part", &BombExp::Explosion_part)
        .required("the explosions it sets off")
        .field("bomb", &BombExp::bomb)
        .field("Objects", &BombExp::Objects)
        .field("EndScn", &BombExp::EndScn)
        .op("Cut_Scn", &BombExp::Cut_Scn)
        .check("Objects", [](const BombExp& b) -> std::string {
            // Explosions past the fourth throw nothing: six explosions need four objects, two need
            // two.
            const size_t thrown = std::min(b.Explosion_part.size(), size_t(kThrownParts));
            if (b.Objects.size() < thrown)
                return std::to_string(b.Explosion_part.size()) + " explosions throw " + std::to_string(thrown) +
                       " objects, but " + std::to_string(b.Objects.size()) + " are listed";
            // The length test above returns first, which keeps each index here inside Objects.
            for (size_t i = 0; i < thrown; ++i)
                if (!b.Objects[i] || !b.Objects[i]->getComponent<Rigidbody>()) return "entry " + std::to_string(i) + " has no Rigidbody to throw";
            return "";
        })
        .check("bomb", [](const BombExp& b) -> std::string {
            // The same count as for the throws, as throwObject hides one child per throw.
            const int hidden = int(std::min(b.Explosion_part.size(), size_t(kThrownParts)));
            if (hidden == 0) return "";
            if (!b.bomb) return "the explosions hide parts of the bomb: name the bomb";
            if (b.bomb->transform().childCount() < hidden)
                return std::to_string(hidden) + " explosions hide as many children of \"" + b.bomb->name + "\", which has " +
                       std::to_string(b.bomb->transform().childCount());
            return "";
        });
}
ZN_COMPONENT(BombExp)

float lerpAngle(float a, float b, float t) {
    // fmod brings the difference within one turn and the next two steps bring it into (-180, 180].
    // From -180 to 90 the raw 270 becomes -90, so t = 0.5 gives -225; from 180 to 0 the exact half
    // turn becomes +180 and the angle climbs. The result is not wrapped back into 0..360.
    float d = std::fmod(b - a, 360.0f);
    if (d < 0) d += 360;
    if (d > 180) d -= 360;
    return a + d * std::clamp(t, 0.0f, 1.0f);
}

void BombExp::Awake() {
    // gm is replaced only when an object of that name is found; otherwise the value already in the
    // field stands.
    if (isGamemanager)
        if (Object* o = scene() ? scene()->find("GameManager", true) : nullptr) gm = o->getComponent<GameManager>();
    if (isCutscn) {
        isCutscn = false;
        startSequence(Cut_Scn(), "Cut_Scn");
    }
}

void BombExp::Start() {
    chooseModel();
    startSequence(Cut_Scn(), "Cut_Scn");
}

void BombExp::chooseModel() {
    UIController* ui = UIController::instance;
    const int chosen = ui ? ui->selectedPlayer : 1;
    // Any choice other than 1 or 4 leaves the nose and the mask as the scene has them.
    if (chosen == 1) {
        access::setActive(nose, true);
        access::setActive(ZanterMask, false);
    } else if (chosen == 4) {
        access::setActive(nose, false);
        access::setActive(ZanterMask, true);
    }
    if (chosen > 5) {
        access::setActive(femalezanter, true);
        access::setActive(malezanter, false);
        CutScn_Player = femalezanter;
        return;
    }
    access::setActive(femalezanter, false);
    access::setActive(malezanter, true);
    CutScn_Player = malezanter;
    if (!ui) return;
    // Character 3 uses entry 2 of each texture list. The max keeps a choice of 0 or less from
    // wrapping round to a huge index and gives entry 0 instead.
    const size_t i = size_t(std::max(chosen, 1) - 1);
    const std::pair<Object*, const std::vector<std::string>*> parts[] = {
        {zanterbody, &ui->PlayerBody}, {zanterbottom, &ui->Playerbottom}, {zanterhair, &ui->Playerhair}, {zanterTop, &ui->PlayerTop}};
    for (auto [renderer, textures] : parts) {
        auto* r = renderer ? renderer->getComponent<MeshRenderer>() : nullptr;
        // A list too short for this character leaves the part's texture as it was.
        if (r && i < textures->size()) r->texture = (*textures)[i];
    }
    // A model drawn by a character rig wears the chosen character's look.
    if (malezanter && malezanter->getComponent("HumanoidRig")) access::call(malezanter, "SetLook", {str("zanter", chosen)});
}

void BombExp::throwObject(int i) {
    const int part = kThrownParts - 1 - i;  // the fourth child goes first
    if (bomb && part < bomb->transform().childCount()) bomb->child(part)->SetActive(false);
    Object* o = i < int(Objects.size()) ? Objects[size_t(i)] : nullptr;
    auto* body = o ? o->getComponent<Rigidbody>() : nullptr;
    if (!body) {
        logWarn("BombExp on \"", object().name, "\": explosion ", i, " has no object with a rigid body to throw");
        return;
    }
    // A kinematic body does not respond to forces, so this has to come before addForce.
    body->setKinematic(false);
    // The pose is set once per throw, so k only picks the starting angle: at 60 frames a second it
    // is about 0.33 and case 0 starts at 240 degrees. lerpAngle caps it at 1, reached when a frame
    // takes 0.05 s or longer.
    const float k = 20 * time().deltaTime;
    Vec3 euler, d;
    switch (i) {
        case 0: euler = {0, 0, lerpAngle(180, 0, k)}; d = transform().forward(); break;
        case 1: euler = {lerpAngle(90, 0, k), 0, 0}; d = transform().right(); break;
        case 2: euler = {0, lerpAngle(360, 0, k), 0}; d = transform().up(); break;
        default: euler = {lerpAngle(-180, 90, k), 0, 0}; d = Vec3(-1, 0, 0); break;
    }
    o->transform().setEulerAngles(euler);
    // The direction's own height is replaced by 1, so each object gets the same lift and only the
    // sideways push differs by case.
    body->addForce(Vec3(d.x, 1, d.z) * kPushForce, ForceMode::Force);
}

Sequence BombExp::Cut_Scn() {
    UIController* ui = UIController::instance;
    Object* fade = ui ? ui->FadePanel : nullptr;
    access::toggleTween(fade);
    co_await wait(1.5f);

    // Player, camera and controls are swapped below with no wait in between, so no frame shows a
    // half-made swap.
    access::toggleTween(fade);
    if (gm) access::setActive(gm->player, false);
    auto* follow = Camera_CutScn ? Camera_CutScn->getComponent<CameraFollow>() : nullptr;
    if (follow) follow->target = CutScn_Player;
    access::setActive(Camera_CutScn, true);
    if (gm) access::setActive(gm->player_Cam, false);
    if (ui) access::setActive(ui->controls, false);
    co_await wait(5.0f);

    for (size_t i = 0; i < Explosion_part.size(); ++i) {
        access::setActive(Explosion_part[i], true);
        if (i < size_t(kThrownParts)) throwObject(int(i));
        if (i == 0 && Camera_CutScn) {
            if (follow) {
                // CameraFollow writes the camera's position in LateUpdate and would overwrite what
                // CameraShaker sets in Update, so following ends before the shake starts.
                follow->target = nullptr;
                follow->setEnabled(false);
            }
            if (auto* shaker = Camera_CutScn->getComponent<CameraShaker>()) {
                shaker->setEnabled(true);
                shaker->ShakeCam();
            }
        }
        co_await wait(0.3f);
    }
    co_await wait(3.5f);
    runActions(EndScn);
    // The end actions have already run, so this fade holds back only the StartAnim flag, by one
    // second.
    if (isFade) {
        access::toggleTween(fade);
        co_await wait(1.0f);
        access::toggleTween(fade);
    }
    access::setAnimBool(CutScn_Player, "StartAnim", true);
}

}  // namespace zn
