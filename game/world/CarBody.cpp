/*
 * Assembles a car from primitive boxes and cylinders as child objects when it awakes. Awake picks
 * sizes and colours from the style, adds the shell, cabin or cargo box and trim, then calls
 * buildWheels and, except for a wreck, buildLights. Each mesh goes through part, which returns the
 * new object so that the caller can adjust its renderer. A VehicleController on the same object
 * supplies the wheel measurements and receives the finished wheels.
 */
#include "game/world/CarBody.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "packages/vehicle/VehicleController.h"

namespace zn {

void CarBody::describe(Type<CarBody>& t) {
    t.field("style", &CarBody::style).field("paint", &CarBody::paint).field("headlightBeams", &CarBody::headlightBeams);
}
ZN_COMPONENT(CarBody)

namespace {
const Color kGlass{0.05f, 0.07f, 0.1f, 1};
const Color kTyre{0.04f, 0.04f, 0.045f, 1};
const Color kTrim{0.12f, 0.12f, 0.13f, 1};
const Color kCharred{0.07f, 0.06f, 0.055f, 1};
}  // namespace

// The size goes to the renderer and not to the transform's scale, so a child such as a window or a
// hub can be placed and sized in plain units whatever its parent measures.
Object* CarBody::part(const std::string& name, Object* parent, const Vec3& at, const Vec3& size, const std::string& mesh,
                      const Color& color) {
    Object* o = scene()->createObject(name, &parent->transform());
    o->transform().localPosition = at;
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = mesh;
    r->size = size;
    r->color = color;
    return o;
}

void CarBody::Awake() {
    Object* root = &object();
    const bool wreck = style == CarStyle::Wreck;
    const bool van = style == CarStyle::Van;
    // A wreck ignores paint altogether.
    const Color body = wreck ? kCharred : paint;
    const float length = van ? 4.8f : 4.3f, width = van ? 1.95f : 1.8f;
    Object* shell = part("Body", root, Vec3(0, 0.1f, 0), Vec3(width, 0.62f, length), "box", body);
    shell->getComponent<MeshRenderer>()->smoothness = wreck ? 0.1f : 0.85f;
    // A faint glow of the paint keeps a car readable on a dark street, as a sheen would.
    if (!wreck) shell->getComponent<MeshRenderer>()->emission = Color{paint.r * 0.15f, paint.g * 0.15f, paint.b * 0.15f, 1};
    if (van) {
        // A tall box behind a short bonnet.
        part("Cargo", root, Vec3(0, 0.95f, -0.45f), Vec3(width, 1.1f, length - 1.0f), "box", body);
        part("Windscreen", root, Vec3(0, 0.85f, length / 2 - 1.02f), Vec3(width - 0.15f, 0.7f, 0.06f), "box",
             wreck ? kCharred : kGlass)->getComponent<MeshRenderer>()->smoothness = 0.95f;
    } else {
        // A painted cabin with dark glass set into its sides, front and back.
        Object* cabin = part("Cabin", root, Vec3(0, 0.68f, -0.25f), Vec3(width - 0.16f, 0.55f, 2.2f), "box", body);
        cabin->getComponent<MeshRenderer>()->smoothness = wreck ? 0.1f : 0.85f;
        const Color glass = wreck ? kCharred : kGlass;
        const float w = width - 0.16f;
        // The cabin is 2.2 long, so its front face is at 1.1 and this 0.03 thick pane spans 1.095
        // to 1.125: sunk in slightly but standing proud, which keeps the two surfaces from
        // coinciding. The other panes are set the same way.
        part("Windscreen", cabin, Vec3(0, 0.02f, 1.11f), Vec3(w - 0.14f, 0.42f, 0.03f), "box", glass);
        part("RearWindow", cabin, Vec3(0, 0.02f, -1.11f), Vec3(w - 0.14f, 0.4f, 0.03f), "box", glass);
        part("WindowLeft", cabin, Vec3(-w / 2 - 0.01f, 0.03f, 0), Vec3(0.03f, 0.38f, 1.9f), "box", glass);
        part("WindowRight", cabin, Vec3(w / 2 + 0.01f, 0.03f, 0), Vec3(0.03f, 0.38f, 1.9f), "box", glass);
        // The cabin was created just above, so its children are the four panes, each given a
        // MeshRenderer by part.
        for (Transform* t : cabin->transform().children()) t->object().getComponent<MeshRenderer>()->smoothness = 0.95f;
    }
    // For a sedan half the length is 2.15, so the bumper spans 2.13 to 2.25 and overlaps the
    // body's end by 0.02, leaving no gap.
    part("BumperFront", root, Vec3(0, -0.12f, length / 2 + 0.04f), Vec3(width + 0.02f, 0.2f, 0.12f), "box", kTrim);
    part("BumperRear", root, Vec3(0, -0.12f, -length / 2 - 0.04f), Vec3(width + 0.02f, 0.2f, 0.12f), "box", kTrim);
    if (style == CarStyle::Police) {
        // White doors on the dark body and a red-blue bar on the roof.
        part("Doors", root, Vec3(0, 0.12f, -0.1f), Vec3(width + 0.01f, 0.4f, 1.9f), "box", Color{0.92f, 0.92f, 0.94f, 1});
        // The cabin roof is at 0.68 + 0.275 = 0.955 and the bar's underside at 0.94, so the bar
        // sits on the roof without floating.
        Object* red = part("BarRed", root, Vec3(-0.3f, 1.0f, -0.2f), Vec3(0.5f, 0.12f, 0.25f), "box", Color{0.9f, 0.05f, 0.05f, 1});
        red->getComponent<MeshRenderer>()->emission = Color{1, 0.05f, 0.05f, 1};
        Object* blue = part("BarBlue", root, Vec3(0.3f, 1.0f, -0.2f), Vec3(0.5f, 0.12f, 0.25f), "box", Color{0.1f, 0.2f, 1, 1});
        blue->getComponent<MeshRenderer>()->emission = Color{0.1f, 0.3f, 1, 1};
    }
    buildWheels();
    if (!wreck) buildLights(length / 2, 0.18f);
}

void CarBody::buildWheels() {
    // Pivots at the wheel centres; the tyre inside lies on its side so its axle runs
    // across the car. The vehicle kit poses the pivots (spin and steering) while driven.
    auto* vc = object().getComponent<VehicleController>();
    // Taking the sizes from the controller keeps the visible wheels matched to the ones it drives;
    // the fixed numbers serve cars without one, such as parked cars.
    const float halfTrack = vc ? vc->trackWidth / 2 : 0.8f, halfBase = vc ? vc->wheelBase / 2 : 1.35f;
    const float radius = vc ? vc->wheelRadius : 0.36f;
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    std::vector<Object*> wheels;
    for (int i = 0; i < 4; ++i) {
        Object* pivot = scene()->createObject(names[i], &object().transform());
        // Odd indices are on the right and the first two in front, matching the names: index 0 is
        // at (-0.8, -0.55, 1.35) with the fallback sizes, index 3 at (0.8, -0.55, -1.35).
        pivot->transform().localPosition = Vec3(i % 2 ? halfTrack : -halfTrack, -0.55f, i < 2 ? halfBase : -halfBase);
        Object* tyre = part("Tyre", pivot, Vec3(0), Vec3(radius * 2, 0.26f, radius * 2), "cylinder",
                            style == CarStyle::Wreck ? kCharred : kTyre);
        // The quarter turn is on the tyre, not the pivot, so posing the pivot does not undo it. It
        // carries the tyre's +Y to the car's -X, which is why the left hubs below sit at +0.14 and
        // the right ones at -0.14.
        tyre->transform().localRotation = eulerDegrees(Vec3(0, 0, 90));
        // A hub on the outer face, so a turning wheel shows it turns.
        Object* hub = part("Hub", tyre, Vec3(0, i % 2 ? -0.14f : 0.14f, 0.08f), Vec3(0.3f, 0.03f, 0.12f), "box",
                           Color{0.6f, 0.6f, 0.62f, 1});
        hub->getComponent<MeshRenderer>()->castShadows = false;
        wheels.push_back(pivot);
    }
    // Handed over in the order front left, front right, rear left, rear right.
    if (vc) vc->wheelObjects = wheels;
}

void CarBody::buildLights(float halfLength, float lampHeight) {
    for (float side : {-1.0f, 1.0f}) {
        Object* head = part("Headlight", &object(), Vec3(side * 0.62f, lampHeight, halfLength + 0.01f), Vec3(0.38f, 0.14f, 0.04f),
                            "box", Color{1, 0.97f, 0.85f, 1});
        head->getComponent<MeshRenderer>()->emission = Color{1, 0.95f, 0.8f, 1};
        head->getComponent<MeshRenderer>()->castShadows = false;
        Object* tail = part("TailLight", &object(), Vec3(side * 0.66f, lampHeight, -halfLength - 0.01f), Vec3(0.32f, 0.12f, 0.04f),
                            "box", Color{0.6f, 0.02f, 0.02f, 1});
        tail->getComponent<MeshRenderer>()->emission = Color{0.95f, 0.05f, 0.04f, 1};
        tail->getComponent<MeshRenderer>()->castShadows = false;
    }
    // The lamps above glow through emission alone; the Light below is what actually lights the
    // road.
    if (!headlightBeams) return;
    Object* beam = scene()->createObject("HeadlightBeam", &object().transform());
    beam->transform().localPosition = Vec3(0, lampHeight + 0.1f, halfLength + 0.2f);
    // From about 1.23 above the road, 8 degrees down brings the middle of the beam to the ground
    // just under 9 units ahead.
    beam->transform().setLocalEulerAngles(Vec3(8, 0, 0));  // a little down onto the road
    // One wide spot on the centre line stands in for both lamps.
    auto* l = beam->addComponent<Light>();
    l->type = LightType::Spot;
    l->color = Color{1, 0.93f, 0.78f, 1};
    l->intensity = 6.0f;
    l->range = 30;
    l->spotAngle = 75;
}

}  // namespace zn
