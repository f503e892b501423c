#include "game/world/EnterCar.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/GameManager.h"
#include "game/level/SceneAccess.h"
#include "game/level/UIController.h"
#include "game/world/CarDoorButton.h"
#include "game/world/SetPieceRules.h"
#include "game/world/SwitchList.h"

namespace zn {

void EnterCar::describe(Type<EnterCar>& t) {
    t.field("uicontroller", &EnterCar::uicontroller)
        .field("gm", &EnterCar::gm)
        .field("carControllers", &EnterCar::carControllers)
        .field("enabledObjects_Enter", &EnterCar::enabledObjects_Enter)
        .field("disabledObjects_Enter", &EnterCar::disabledObjects_Enter)
        .field("enabledObjects_Exit", &EnterCar::enabledObjects_Exit)
        .field("disabledObjects_Exit", &EnterCar::disabledObjects_Exit)
        .op("EnterExitCar", &EnterCar::EnterExitCar)
        .op("EnterExit_Car_Transition", &EnterCar::EnterExit_Car_Transition)
        .op("DriveMode", &EnterCar::DriveMode)
        .check("car", [](const EnterCar& e) -> std::string {
            Object* car = e.car();
            if (!car->getComponent<Rigidbody>())
                return "the car \"" + car->name + "\" this door belongs to has no Rigidbody (the car's root object carries it)";
            if (!car->getComponent("VehicleController"))
                return "the car \"" + car->name + "\" has no VehicleController: it could not be driven";
            return "";
        })
        .check("zone", [](const EnterCar& e) { return needsTriggerVolume(e.object()); });
}
ZN_COMPONENT(EnterCar)

namespace {

template <class T> T* componentOfObjectNamed(Scene* scene, const char* name) {
    Object* o = scene ? scene->find(name, true) : nullptr;
    return o ? o->getComponent<T>() : nullptr;
}

CarDoorButton* doorButton(Object* button) { return button ? button->getComponent<CarDoorButton>() : nullptr; }

// What a parked car switches off and a driven one on: its behaviours. The parts that make
// it a body in the world (physics, looks, sound, cameras) stay as they are.
bool isBehaviour(Component& c) {
    return !dynamic_cast<Rigidbody*>(&c) && !dynamic_cast<Collider*>(&c) && !dynamic_cast<MeshRenderer*>(&c) &&
           !dynamic_cast<EffectRenderer*>(&c) && !dynamic_cast<AudioSource*>(&c) && !dynamic_cast<AudioListener*>(&c) &&
           !dynamic_cast<Light*>(&c) && !dynamic_cast<Camera*>(&c);
}

void setBehavioursEnabled(Object& car, bool on) {
    for (auto& c : car.components())
        if (isBehaviour(*c)) c->setEnabled(on);
}

void setPlayerView(Object* playerCam, bool on) {
    access::setComponentEnabled(playerCam, "Camera", on);
    access::setComponentEnabled(playerCam, "AudioListener", on);
}

void setFadeDuration(Object* fadePanel, float seconds) {
    if (Component* tween = fadePanel ? fadePanel->getComponent("UiTween") : nullptr)
        access::setField(tween, "duration", Value(seconds));
}

}  // namespace

void EnterCar::Awake() {
    gm = componentOfObjectNamed<GameManager>(scene(), "GameManager");
    uicontroller = componentOfObjectNamed<UIController>(scene(), "UIController");
    if (!gm || !uicontroller)
        logWarn("EnterCar on \"", object().name, "\": the scene has no ", !gm ? "GameManager" : "UIController",
                "; this car cannot be entered");
}

Object* EnterCar::car() const {
    // The car is the root of the zone's hierarchy. A scene that keeps its cars in a folder
    // object still works: the nearest object above the zone with a rigid body is the car.
    for (Object* o = object().parent(); o; o = o->parent())
        if (o->getComponent<Rigidbody>()) return o;
    return &transform().root().object();
}

void EnterCar::offerDoorButtons(Object* carDoor) {
    if (!uicontroller) return;
    if (CarDoorButton* b = doorButton(uicontroller->EnterCarDoor_UI)) b->currentCar = carDoor;
    if (CarDoorButton* b = doorButton(uicontroller->ExitCarDoor_UI)) b->currentCar = carDoor;
}

void EnterCar::OnTriggerEnter(Collider& other) {
    const Object& o = other.object();
    if (!o.compareTag("Player") && !o.compareTag("PlayerCar")) return;
    if (!uicontroller) return;
    access::setActive(uicontroller->EnterCarDoor_UI, true);
    offerDoorButtons(&object());
}

void EnterCar::OnTriggerExit(Collider& other) {
    // Only the player walking away withdraws the offer. A player switched off inside the
    // zone (it got in) sends no exit, so the exit button keeps its car.
    if (!other.object().compareTag("Player") || !uicontroller) return;
    access::setActive(uicontroller->EnterCarDoor_UI, false);
    offerDoorButtons(nullptr);
}

void EnterCar::EnterExitCar(bool enter) { startSequence(EnterExit_Car_Transition(enter), "EnterExit_Car_Transition"); }

Sequence EnterCar::EnterExit_Car_Transition(bool enter) {
    Object* fade = uicontroller ? uicontroller->FadePanel : nullptr;
    Object* minimap = gm ? gm->minimapCam : nullptr;
    access::setActive(minimap, false);
    setFadeDuration(fade, kFadeSeconds);
    access::toggleTween(fade);
    co_await wait(kFadeSeconds);

    access::setActive(minimap, true);
    switchListed(enter ? enabledObjects_Enter : enabledObjects_Exit, true);
    switchListed(enter ? disabledObjects_Enter : disabledObjects_Exit, false);
    access::toggleTween(fade);
    if (Object* player = gm ? gm->player : nullptr) {
        // In: the player rides along, hidden, at its door. Out: it stands at the same
        // offset from the car, wherever the car has got to.
        player->transform().setParent(enter ? &transform() : nullptr, true);
    }
    DriveMode(car(), enter);
    co_await wait(kFadeSeconds);
    setFadeDuration(fade, kFadeRestSeconds);
}

void EnterCar::DriveMode(Object* carRoot, bool enter) {
    if (!carRoot || !gm) return;
    Object* minimap = gm->minimapCam;
    auto* body = carRoot->getComponent<Rigidbody>();
    if (enter) {
        access::setActive(gm->player, false);
        setPlayerView(gm->player_Cam, false);
        if (gm->car_Cam) access::setField(gm->car_Cam, "target", Value(car()));
        // The minimap looks straight down from above the car.
        if (minimap) {
            minimap->transform().setParent(&carRoot->transform(), true);
            minimap->transform().localPosition = Vec3(0, 20.5f, 0);
            minimap->transform().setLocalEulerAngles(Vec3(90, 0, 0));
        }
        for (Object* o : carControllers) access::setActive(o, true);
        if (body) body->setKinematic(false);
        setBehavioursEnabled(*carRoot, true);
    } else {
        access::setActive(gm->player, true);
        if (minimap) {
            minimap->transform().setParent(gm->player_Cam ? &gm->player_Cam->transform() : nullptr, true);
            minimap->transform().localPosition = Vec3(0, 0, 15);
            minimap->transform().setLocalEulerAngles(Vec3(34, 0, 0));
        }
        for (Object* o : carControllers) access::setActive(o, false);
        if (body) body->setKinematic(true);
        setBehavioursEnabled(*carRoot, false);
        setPlayerView(gm->player_Cam, true);
    }
}

}  // namespace zn
