// Cars, bombs, missiles and shakes whose scene data is wrong fail the load with the file,
// the object and the field named, so none sits dead in a level.
#include <gtest/gtest.h>

#include "engine/data/SceneLoader.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

// A scene with the objects a set piece may name ("a", "b") and the piece's entries.
std::string withPiece(const std::string& piece) {
    // Both objects are present in every scene, so a piece can refer to "a" and "b" and fail only
    // for the field under test. A piece may hold several entries separated by commas.
    return R"({"objects": [{"id": "a", "name": "A"}, {"id": "b", "name": "B"}, )" + piece + "]}";
}

// A car root around a door zone; `root` and `zone` are the components of each.
std::string car(const std::string& root, const std::string& zone) {
    // The door is a child of the car, and that is what ties the two together; nothing in the
    // zone's own data names the car.
    return R"({"id": "car", "components": [)" + root + R"(], "children": [{"id": "door", "components": [)" + zone + "]}]}";
}
// Kept apart from the controls in kKit so that a case can leave out one half: kKit alone lacks the
// Rigidbody, kBody alone the VehicleController.
const char* kBody = R"({"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"})";
const char* kKit = R"({"type": "VehicleController"}, {"type": "VehicleInput"})";
// The well-formed zone; one case spells out the same pair without isTrigger to get the trigger
// error.
const char* kDoor = R"({"type": "BoxCollider", "isTrigger": true}, {"type": "EnterCar"})";

// Builds a bomb cutscene with chosen counts: ids x0, x1 and so on go into Explosion_part, o0, o1
// and so on into Objects, and the objects behind those ids are collected in rest. For example,
// cutscene(3, 2, 4) lists x0 to x2 but only o0 and o1, and gives the bomb four children, so just
// the number of thrown objects is wrong.
std::string cutscene(int explosions, int objects, int bombChildren) {
    std::string parts, thrown, kids, rest;
    for (int i = 0; i < explosions; ++i) {
        parts += std::string(i ? ", " : "") + "\"x" + std::to_string(i) + "\"";
        // Entries in rest begin with a comma because they follow the bomb, which is always there;
        // the lists in parts and thrown need one only from the second item on.
        rest += R"(, {"id": "x)" + std::to_string(i) + "\"}";
    }
    for (int i = 0; i < objects; ++i) {
        thrown += std::string(i ? ", " : "") + "\"o" + std::to_string(i) + "\"";
        rest += R"(, {"id": "o)" + std::to_string(i) + R"(", "components": [{"type": "Rigidbody"}]})";
    }
    for (int i = 0; i < bombChildren; ++i) kids += std::string(i ? ", " : "") + R"({"name": "part"})";
    return R"({"id": "cut", "components": [{"type": "BombExp", "isGamemanager": false, "Camera_CutScn": "a",
             "malezanter": "a", "femalezanter": "b", "Explosion_part": [)" + parts + R"(], "Objects": [)" + thrown +
           R"(], "bomb": "bomb"}]}, {"id": "bomb", "children": [)" + kids + "]}" + rest;
}

// Returns the load's error text, or an empty string when the scene loads. Only LoadError is
// caught, so another kind of exception escapes and fails the test by itself.
std::string loadError(const std::string& json) {
    try {
        loadSceneText(json, 2, "street.json");
    } catch (const LoadError& e) {
        return e.what();
    }
    return "";
}

class WorldCarsLoadTest : public EngineTest {};

TEST_F(WorldCarsLoadTest, BadSetPiecesNameTheObjectAndTheField) {
    struct Case {
        std::string piece;
        // Matched as a part of the message, so a case may start at the object or only at the
        // field.
        const char* expected;
    } cases[] = {
        // Cars to enter.
        {car(kKit, kDoor), "object \"door\": field \"EnterCar.car\": the car \"car\" this door belongs to has no Rigidbody"},
        {car(kBody, kDoor), "field \"EnterCar.car\": the car \"car\" has no VehicleController"},
        {car(std::string(kBody) + ", " + kKit, R"({"type": "BoxCollider"}, {"type": "EnterCar"})"),
         "field \"EnterCar.zone\": needs a trigger collider (isTrigger) on \"door\""},
        {R"({"id": "spot", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "CarStop"}]})",
         "object \"spot\": field \"CarStop.carDoorButton\": required reference left empty (the button a parking spot shows)"},
        // Cars to wreck.
        {R"({"id": "c", "components": [{"type": "CarScript", "isCarBlast": true}, {"type": "HealthManager"}]})",
         "object \"c\": field \"CarScript.destroyedCar\": required reference left empty (isCarBlast swaps the car for its wreck)"},
        {R"({"id": "c", "components": [{"type": "CarScript"}]})", "field \"CarScript.hm\": a car needs its health"},
        {R"({"id": "c", "components": [{"type": "HealthManager"}, {"type": "CarScript", "enableObject": ["a", "b"],
            "enableAfter": ["ThisCarDestroyed"]}]})",
         "field \"CarScript.enableAfter\": 2 objects but 1 conditions"},
        {R"({"id": "c", "components": [{"type": "HealthManager"}, {"type": "CarScript", "disableobject": ["a"],
            "disableAfter": ["NumberOfCarsDisableAfter"]}]})",
         "field \"CarScript.disableAfter\": entry 0 waits for a count, and numberOfCars4 has none for it"},
        {R"({"id": "zone", "components": [{"type": "BoxCollider"}, {"type": "DestroyObjectCollision"}]})",
         "field \"DestroyObjectCollision.zone\": needs a trigger collider"},
        // Bombs.
        {R"({"id": "site", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Bomb"}]})",
         "object \"site\": field \"Bomb.This_Event_Cmplt\": required reference left empty (what planting the bomb does)"},
        {cutscene(0, 0, 0), "object \"cut\": field \"BombExp.Explosion_part\": required reference left empty (the explosions it sets off)"},
        {cutscene(3, 2, 4), "field \"BombExp.Objects\": 3 explosions throw 3 objects, but 2 are listed"},
        {cutscene(6, 4, 3), "field \"BombExp.bomb\": 4 explosions hide as many children of \"bomb\", which has 3"},
        // Missiles and shakes.
        {R"({"id": "launcher", "components": [{"type": "missileNEW", "particle": "a"}]})",
         "object \"launcher\": field \"missileNEW.rocket\": required reference left empty (the rocket it fires)"},
        {R"({"id": "cam", "components": [{"type": "ShakeCamera"}]})",
         "object \"cam\": field \"ShakeCamera.Shake\": shakes the CameraShaker of its own object, and there is none"},
    };
    for (const Case& c : cases) {
        const std::string error = loadError(withPiece(c.piece));
        // A scene that loads by mistake gives an empty error, in which neither text is found, so
        // both checks fail and the piece is printed.
        EXPECT_NE(error.find("street.json: "), std::string::npos) << c.piece;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
    }
    // The good forms of the same pieces load.
    EXPECT_EQ(loadError(withPiece(car(std::string(kBody) + ", " + kKit, kDoor))), "");
    // Objects and bomb children are counted for the first four explosions only: min(5, 4) = 4 of
    // each is enough here, while six explosions with three children fail above.
    EXPECT_EQ(loadError(withPiece(cutscene(5, 4, 4))), "") << "explosions past the fourth only show their effect";
}

}  // namespace
}  // namespace zn::test
