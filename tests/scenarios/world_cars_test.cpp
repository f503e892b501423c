// Cars on the world showcase street (content/scenes/showcase_world.json) through the
// headless runner: the door zone's offer, the faded enter and leave transitions with
// their mid-fade switches, the leave offset, car health and fire, the counted and
// uncounted wrecks with their follow-ups, and the van zone.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/ScriptRun.h"

namespace zn::test {
namespace {

using nlohmann::json;

float flat(const json& a, const json& b) {
    return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
}

// Car 1 stands at (-3.5, 0.95, 12) facing +z; its door zone is 1.7 to its left.
constexpr const char* kAtCar1Door = "[-5.2, 0, 12.2]";

TEST(WorldCars, DoorZoneOffersTheCarAndOnlyThePlayerLeavingWithdrawsIt) {
    ScriptRun r;
    const std::string script = std::string(R"({"at": 0.3, "dump": ["EnterCarDoor_UI.active", "EnterCarDoor_UI.CarDoorButton.currentCar"]}
{"at": 0.4, "teleport": "car2", "to": [-5.6, 0.95, 12.5]}
{"at": 0.7, "dump": ["EnterCarDoor_UI.active", "EnterCarDoor_UI.CarDoorButton.currentCar", "ExitCarDoor_UI.CarDoorButton.currentCar"]}
{"at": 0.8, "teleport": "car2", "to": [3.5, 0.95, 40]}
{"at": 1.1, "dump": ["EnterCarDoor_UI.active", "ExitCarDoor_UI.CarDoorButton.currentCar"]}
{"at": 1.2, "teleport": "zanterMale", "to": )") + kAtCar1Door + R"(}
{"at": 1.5, "dump": ["EnterCarDoor_UI.active", "ExitCarDoor_UI.CarDoorButton.currentCar"]}
{"at": 1.6, "teleport": "zanterMale", "to": [1, 0, 0]}
{"at": 1.9, "dump": ["EnterCarDoor_UI.active", "EnterCarDoor_UI.CarDoorButton.currentCar", "ExitCarDoor_UI.CarDoorButton.currentCar"]}
{"at": 2.0, "call": "ExitCarDoor_UI.CarDoorButton.enterexit", "args": [true]}
{"at": 3.0, "dump": ["zanterMale.active", "FadePanel.UiTween.duration"]}
{"at": 3.1, "quit": true})";
    ASSERT_EQ(r.run(kShowcaseWorld, script, 5), 0);
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 6u);
    EXPECT_EQ(d[0]["EnterCarDoor_UI.active"], false);
    EXPECT_TRUE(d[0]["EnterCarDoor_UI.CarDoorButton.currentCar"].is_null());
    // Another car driven into the zone offers this zone's car on both buttons.
    EXPECT_EQ(d[1]["EnterCarDoor_UI.active"], true);
    EXPECT_EQ(d[1]["EnterCarDoor_UI.CarDoorButton.currentCar"], "doorCollider");
    EXPECT_EQ(d[1]["ExitCarDoor_UI.CarDoorButton.currentCar"], "doorCollider");
    // A car leaving does not withdraw the offer; the player leaving does.
    EXPECT_EQ(d[2]["EnterCarDoor_UI.active"], true);
    EXPECT_EQ(d[3]["EnterCarDoor_UI.active"], true);
    EXPECT_EQ(d[4]["EnterCarDoor_UI.active"], false);
    EXPECT_TRUE(d[4]["EnterCarDoor_UI.CarDoorButton.currentCar"].is_null());
    EXPECT_TRUE(d[4]["ExitCarDoor_UI.CarDoorButton.currentCar"].is_null());
    // A press with no car offered changes nothing.
    EXPECT_EQ(d[5]["zanterMale.active"], true);
    EXPECT_GT(std::abs(d[5]["FadePanel.UiTween.duration"].get<double>() - 0.7), 0.01);
}

TEST(WorldCars, EnteringDrivingAndLeavingSwitchAtTheMiddleOfTheFade) {
    ScriptRun r;
    const std::string state = R"("controls.active", "vehicleControls.active", "CarCamera.active", "EnterCarDoor_UI.active", "MinimapCamera.active", "zanterMale.active", "player_Cam.Camera.enabled", "player_Cam.AudioListener.enabled", "car1.Rigidbody.isKinematic", "car1.VehicleController.enabled", "car1.VehicleInput.enabled", "car1/EngineSound.active", "car1/EngineSound.AudioSource.sounding", "FadePanel.UiTween.duration")";
    const std::string script = std::string(R"({"at": 0.1, "set": "Controllers.active", "value": true}
{"at": 0.2, "teleport": "zanterMale", "to": )") + kAtCar1Door + R"(}
{"at": 0.6, "dump": ["zanterMale.position", "car1.position"]}
{"at": 1.0, "press": "EnterCarDoor_UI"}
{"at": 1.35, "dump": [)" + state + R"(]}
{"at": 1.8, "dump": [)" + state + R"(, "CarCamera.VehicleCamera.target"]}
{"at": 2.6, "dump": ["FadePanel.UiTween.duration"]}
{"at": 2.7, "axis": "Vertical", "value": 1}
{"at": 2.7, "axis": "Horizontal", "value": 0.4}
{"at": 5.0, "axis": "Horizontal", "value": 0}
{"at": 5.5, "axis": "Vertical", "value": -1}
{"at": 7.5, "axis": "Vertical", "value": 0}
{"at": 8.0, "dump": ["car1.position", "car1.eulerAngles", "car1/doorCollider.position"]}
{"at": 8.1, "press": "ExitCarDoor_UI"}
{"at": 8.45, "dump": ["zanterMale.active", "controls.active", "vehicleControls.active"]}
{"at": 9.0, "dump": [)" + state + R"(, "zanterMale.position", "car1.position", "car1.eulerAngles"]}
{"at": 9.7, "dump": ["FadePanel.UiTween.duration"]}
{"at": 9.8, "quit": true})";
    ASSERT_EQ(r.run(kShowcaseWorld, script, 12), 0);
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 8u);
    // Half way into the first fade nothing has been switched yet, and the minimap is off.
    EXPECT_EQ(d[1]["controls.active"], true);
    EXPECT_EQ(d[1]["vehicleControls.active"], false);
    EXPECT_EQ(d[1]["CarCamera.active"], false);
    EXPECT_EQ(d[1]["MinimapCamera.active"], false);
    EXPECT_EQ(d[1]["zanterMale.active"], true);
    EXPECT_EQ(d[1]["car1.Rigidbody.isKinematic"], true);
    EXPECT_NEAR(d[1]["FadePanel.UiTween.duration"].get<double>(), 0.7, 1e-6);
    // 0.7 s after the press: the lists are applied and the car is handed over.
    EXPECT_EQ(d[2]["controls.active"], false);
    EXPECT_EQ(d[2]["vehicleControls.active"], true);
    EXPECT_EQ(d[2]["CarCamera.active"], true);
    EXPECT_EQ(d[2]["EnterCarDoor_UI.active"], false);
    EXPECT_EQ(d[2]["MinimapCamera.active"], true);
    EXPECT_EQ(d[2]["zanterMale.active"], false);
    EXPECT_EQ(d[2]["player_Cam.Camera.enabled"], false);
    EXPECT_EQ(d[2]["player_Cam.AudioListener.enabled"], false);
    EXPECT_EQ(d[2]["car1.Rigidbody.isKinematic"], false);
    EXPECT_EQ(d[2]["car1.VehicleController.enabled"], true);
    EXPECT_EQ(d[2]["car1.VehicleInput.enabled"], true);
    EXPECT_EQ(d[2]["car1/EngineSound.active"], true);
    EXPECT_EQ(d[2]["car1/EngineSound.AudioSource.sounding"], true) << "the engine idles where the car camera hears it";
    EXPECT_EQ(d[2]["CarCamera.VehicleCamera.target"], "car1");
    // After the second half the fade panel is back to its 3 s.
    EXPECT_EQ(d[3]["FadePanel.UiTween.duration"], 3.0);

    // The car was driven away from where it stood.
    EXPECT_GT(flat(d[4]["car1.position"], d[0]["car1.position"]), 8.0f);
    // Half way into leaving the player is still in the car.
    EXPECT_EQ(d[5]["zanterMale.active"], false);
    EXPECT_EQ(d[5]["vehicleControls.active"], true);
    // Out: the player stands at its door, the car is parked where it stopped.
    EXPECT_EQ(d[6]["zanterMale.active"], true);
    EXPECT_EQ(d[6]["controls.active"], true);
    EXPECT_EQ(d[6]["vehicleControls.active"], false);
    EXPECT_EQ(d[6]["CarCamera.active"], false);
    EXPECT_EQ(d[6]["player_Cam.Camera.enabled"], true);
    EXPECT_EQ(d[6]["player_Cam.AudioListener.enabled"], true);
    EXPECT_EQ(d[6]["car1.Rigidbody.isKinematic"], true);
    EXPECT_EQ(d[6]["car1.VehicleController.enabled"], false);
    EXPECT_EQ(d[6]["car1/EngineSound.active"], false);
    EXPECT_EQ(d[6]["car1/EngineSound.AudioSource.sounding"], false);
    // The leave offset: where the player got in, relative to the car, wherever the car is.
    const json& before = d[0]["zanterMale.position"];
    const json& carBefore = d[0]["car1.position"];
    const float yaw = d[6]["car1.eulerAngles"][1].get<float>() * 3.14159265f / 180.0f;
    const float lx = before[0].get<float>() - carBefore[0].get<float>(), lz = before[2].get<float>() - carBefore[2].get<float>();
    const json& car = d[6]["car1.position"];
    const float ex = car[0].get<float>() + lx * std::cos(yaw) + lz * std::sin(yaw);
    const float ez = car[2].get<float>() - lx * std::sin(yaw) + lz * std::cos(yaw);
    const json& player = d[6]["zanterMale.position"];
    EXPECT_LT(std::hypot(player[0].get<float>() - ex, player[2].get<float>() - ez), 0.25f);
    EXPECT_GT(flat(player, before), 8.0f) << "not back where it got in";
    EXPECT_EQ(d[7]["FadePanel.UiTween.duration"], 3.0);
}

TEST(WorldCars, TheHammerHurtsACarOnlyInASwing) {
    ScriptRun r;
    // Standing inside the parked car, the idle hammer overlaps it; then one swing at its nose.
    const std::string script = R"({"at": 0.1, "set": "Controllers.active", "value": true}
{"at": 0.2, "teleport": "zanterMale", "to": [3.6, 0, 112]}
{"at": 1.0, "dump": ["p5.HealthManager.health", "zanterMale.PlayerScript.isAttacking"]}
{"at": 1.1, "teleport": "zanterMale", "to": [3.6, 0, 109.4]}
{"at": 1.5, "press": "MeleeButton1"}
{"at": 4.5, "dump": ["p5.HealthManager.health", "zanterMale.PlayerScript.isAttacking"]}
{"at": 4.6, "quit": true})";
    ASSERT_EQ(r.run(kShowcaseWorld, script, 6), 0);
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["p5.HealthManager.health"], 100) << "a hammer that is not swinging does nothing";
    EXPECT_EQ(d[1]["p5.HealthManager.health"], 80) << "one swing, one hit of carDamage";
    EXPECT_EQ(d[1]["zanterMale.PlayerScript.isAttacking"], false);
}

// The three counted cars go in the order p1, p2, p3 (the level wants 3); p4 is not
// counted. Follow-ups: p1 lights ThirdCarMark at count 3, p2 SecondCarMark at 2, p3
// AllCarsMark when the last car falls, p4 UncountedMark at count 3.
TEST(WorldCars, HealthFireExplosionCountsAndWrecks) {
    ScriptRun r;
    const std::string car = R"("p1.HealthManager.health", "p1/Fire.active", "p1/Explosion.active", "p1.active", "wreck_p1.active")";
    const std::string script = R"({"at": 0.2, "call": "p1.CarScript.GetHit", "args": [20]}
{"at": 0.25, "dump": [)" + car + R"(]}
{"at": 0.3, "call": "p1.CarScript.GetHit", "args": [20]}
{"at": 0.35, "dump": [)" + car + R"(]}
{"at": 0.4, "call": "p1.CarScript.GetHit", "args": [20]}
{"at": 0.45, "dump": [)" + car + R"(]}
{"at": 0.5, "call": "p1.CarScript.GetHit", "args": [20]}
{"at": 0.6, "call": "p1.CarScript.GetHit", "args": [20]}
{"at": 0.65, "dump": [)" + car + R"(, "p1.CarScript.isDead", "p1.tag", "p1/radarSprite.active", "GameManager.GameManager.carsDestroyed", "ThirdCarMark.active"]}
{"at": 0.85, "dump": [)" + car + R"(]}
{"at": 1.0, "call": "p1.CarScript.GetHit", "args": [20]}
{"at": 1.0, "call": "p2.CarScript.GetHit", "args": [30]}
{"at": 1.1, "call": "p2.CarScript.GetHit", "args": [20]}
{"at": 1.15, "dump": ["p2.HealthManager.health", "p2/Fire.active", "GameManager.GameManager.carsDestroyed", "p1.HealthManager.health"]}
{"at": 1.2, "call": "p2.CarScript.GetHit", "args": [500]}
{"at": 1.2, "call": "p2.CarScript.GetHit", "args": [500]}
{"at": 1.6, "dump": ["p2.HealthManager.health", "p2.active", "p2/Explosion.active", "p2/Fire.active", "GameManager.GameManager.carsDestroyed", "SecondCarMark.active"]}
{"at": 1.7, "call": "p3.CarScript.GetHit", "args": [100]}
{"at": 1.8, "dump": ["GameManager.GameManager.carsDestroyed", "AllCarsMark.active", "ThirdCarMark.active", "cars_text_UI.Text.text"]}
{"at": 1.9, "call": "p4.CarScript.GetHit", "args": [100]}
{"at": 2.0, "dump": ["GameManager.GameManager.carsDestroyed", "p4.CarScript.isDead", "UncountedMark.active"]}
{"at": 2.1, "quit": true})";
    ASSERT_EQ(r.run(kShowcaseWorld, script, 4), 0);
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 9u);
    // 100 -> 80 -> 60 (the fire lights) -> 40 (it burns on) -> 20 -> 0.
    EXPECT_EQ(d[0]["p1.HealthManager.health"], 80);
    EXPECT_EQ(d[0]["p1/Fire.active"], false);
    EXPECT_EQ(d[1]["p1.HealthManager.health"], 60);
    EXPECT_EQ(d[1]["p1/Fire.active"], true);
    EXPECT_EQ(d[2]["p1.HealthManager.health"], 40);
    EXPECT_EQ(d[2]["p1/Fire.active"], true);
    // The fifth hit destroys it: counted, untagged, off the radar, the fire out and the
    // explosion shown; the wreck comes 0.15 s later.
    EXPECT_EQ(d[3]["p1.HealthManager.health"], 0);
    EXPECT_EQ(d[3]["p1.CarScript.isDead"], true);
    EXPECT_EQ(d[3]["p1.tag"], "Untagged");
    EXPECT_EQ(d[3]["p1/radarSprite.active"], false);
    EXPECT_EQ(d[3]["p1/Fire.active"], false);
    EXPECT_EQ(d[3]["p1/Explosion.active"], true);
    EXPECT_EQ(d[3]["p1.active"], true) << "the wreck swap waits 0.15 s";
    EXPECT_EQ(d[3]["wreck_p1.active"], false);
    EXPECT_EQ(d[3]["GameManager.GameManager.carsDestroyed"], 1);
    EXPECT_EQ(d[3]["ThirdCarMark.active"], false) << "a count of 3 is not met by the first car";
    EXPECT_EQ(d[4]["p1.active"], false);
    EXPECT_EQ(d[4]["wreck_p1.active"], true);
    // 100 -> 70 -> 50 jumps over 60: no fire. Hits on a wreck change nothing.
    EXPECT_EQ(d[5]["p2.HealthManager.health"], 50);
    EXPECT_EQ(d[5]["p2/Fire.active"], false);
    EXPECT_EQ(d[5]["p1.HealthManager.health"], 0);
    EXPECT_EQ(d[5]["GameManager.GameManager.carsDestroyed"], 1);
    // Two overkill hits in one frame destroy and count it once; without a wreck it stays.
    EXPECT_EQ(d[6]["p2.HealthManager.health"], 0);
    EXPECT_EQ(d[6]["GameManager.GameManager.carsDestroyed"], 2);
    EXPECT_EQ(d[6]["p2.active"], true);
    EXPECT_EQ(d[6]["p2/Explosion.active"], true);
    EXPECT_EQ(d[6]["p2/Fire.active"], false);
    EXPECT_EQ(d[6]["SecondCarMark.active"], true);
    // The third counted car is the last the level wants.
    EXPECT_EQ(d[7]["GameManager.GameManager.carsDestroyed"], 3);
    EXPECT_EQ(d[7]["AllCarsMark.active"], true);
    EXPECT_EQ(d[7]["ThirdCarMark.active"], false) << "counts are compared when the car falls, never later";
    EXPECT_EQ(d[7]["cars_text_UI.Text.text"], "3 / 3");
    // Not counted, yet its follow-up reads the count as it stands.
    EXPECT_EQ(d[8]["GameManager.GameManager.carsDestroyed"], 3);
    EXPECT_EQ(d[8]["p4.CarScript.isDead"], true);
    EXPECT_EQ(d[8]["UncountedMark.active"], true);
}

TEST(WorldCars, ABurntOutCarCannotBeEnteredAndTheVanZoneTakesOneVan) {
    ScriptRun r;
    // Car 2 stands at (3.5, 0.95, 40); its door zone is at (1.8, 0.75, 40.2). The first
    // "Van" stands at (-3.5, 0.95, 118), the second at (3.5, 0.95, 130), the zone at z 142.
    const std::string script = R"({"at": 0.2, "teleport": "zanterMale", "to": [1.8, 0, 40.2]}
{"at": 0.5, "dump": ["EnterCarDoor_UI.active"]}
{"at": 0.6, "call": "car2.CarScript.GetHit", "args": [100]}
{"at": 0.7, "dump": ["EnterCarDoor_UI.active", "car2/doorCollider.active"]}
{"at": 0.8, "dump": ["Van.position"]}
{"at": 0.9, "teleport": "Van", "to": [-3.5, 0.95, 141]}
{"at": 1.2, "dump": ["Van.position", "VanZone.BoxCollider.enabled"]}
{"at": 1.3, "teleport": "Van", "to": [3.5, 0.95, 141]}
{"at": 1.6, "dump": ["Van.position", "Van.active", "VanZone.BoxCollider.enabled"]}
{"at": 1.7, "quit": true})";
    ASSERT_EQ(r.run(kShowcaseWorld, script, 3), 0);
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0]["EnterCarDoor_UI.active"], true);
    EXPECT_EQ(d[1]["EnterCarDoor_UI.active"], false);
    EXPECT_EQ(d[1]["car2/doorCollider.active"], false);
    // The first van is gone: "Van" now finds the second one.
    EXPECT_FLOAT_EQ(d[2]["Van.position"][0].get<float>(), -3.5f);
    EXPECT_FLOAT_EQ(d[3]["Van.position"][0].get<float>(), 3.5f);
    EXPECT_EQ(d[3]["VanZone.BoxCollider.enabled"], false);
    // The second van drives into the spent zone and stays.
    EXPECT_FLOAT_EQ(d[4]["Van.position"][2].get<float>(), 141.0f);
    EXPECT_EQ(d[4]["Van.active"], true);
}

// Touch driving: the HUD's gas pedal and steering buttons, then the steering wheel after
// the style button; a car in the finish zone completes the level.
TEST(WorldCars, TouchControlsDriveTheCarAndTheFinishCompletesTheLevel) {
    ScriptRun r;
    const std::string script = std::string(R"({"at": 0.1, "set": "Controllers.active", "value": true}
{"at": 0.2, "teleport": "zanterMale", "to": )") + kAtCar1Door + R"(}
{"at": 0.5, "press": "EnterCarDoor_UI"}
{"at": 2.0, "dump": ["car1.position", "car1.eulerAngles", "steerUI_Car.active", "buttonUI_Car.active"]}
{"at": 2.0, "down": "Accelerate"}
{"at": 2.0, "down": "SteerRight"}
{"at": 3.5, "up": "SteerRight"}
{"at": 4.0, "up": "Accelerate"}
{"at": 4.0, "down": "Brake"}
{"at": 5.0, "up": "Brake"}
{"at": 6.1, "dump": ["car1.position", "car1.eulerAngles"]}
{"at": 6.2, "press": "DriveStyleButton"}
{"at": 6.3, "dump": ["steerUI_Car.active", "buttonUI_Car.active"]}
{"at": 6.4, "down": "SteeringWheel"}
{"at": 6.45, "set": "SteeringWheel.SteeringWheel.value", "value": -0.8}
{"at": 6.4, "down": "Accelerate"}
{"at": 8.0, "up": "Accelerate"}
{"at": 8.0, "up": "SteeringWheel"}
{"at": 8.1, "dump": ["car1.eulerAngles", "GameManager.GameManager.ended"]}
{"at": 8.2, "teleport": "car1", "to": [-3.5, 0.95, 147]}
{"at": 8.6, "dump": ["GameManager.GameManager.ended"]}
{"at": 8.7, "quit": true})";
    ASSERT_EQ(r.run(kShowcaseWorld, script, 10), 0);
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 5u);
    // Every level starts with the steering buttons.
    EXPECT_EQ(d[0]["steerUI_Car.active"], false);
    EXPECT_EQ(d[0]["buttonUI_Car.active"], true);
    EXPECT_GT(flat(d[1]["car1.position"], d[0]["car1.position"]), 5.0f);
    const float rightTurn = d[1]["car1.eulerAngles"][1].get<float>();
    EXPECT_GT(std::remainder(rightTurn, 360.0f), 10.0f) << "the right button turned it right";
    EXPECT_EQ(d[2]["steerUI_Car.active"], true);
    EXPECT_EQ(d[2]["buttonUI_Car.active"], false);
    EXPECT_LT(std::remainder(d[3]["car1.eulerAngles"][1].get<float>() - rightTurn, 360.0f), -10.0f) << "the wheel turned left";
    EXPECT_EQ(d[3]["GameManager.GameManager.ended"], false);
    EXPECT_EQ(d[4]["GameManager.GameManager.ended"], true);
}

// A pad's X gets in, the keyboard drives (W), F gets out; blown up where it was left,
// the car's wreck stands there, not where the car was first parked.
TEST(WorldCars, APadAndKeysDriveAndTheWreckTakesTheCarsPlace) {
    ScriptRun r;
    const std::string script = std::string(R"({"at": 0.1, "set": "Controllers.active", "value": true}
{"at": 0.2, "teleport": "zanterMale", "to": )") + kAtCar1Door + R"(}
{"at": 0.5, "key": "Gamepad X"}
{"at": 1.8, "dump": ["zanterMale.active", "car1.position"]}
{"at": 2.0, "hold": "W", "for": 2.0}
{"at": 4.6, "key": "F"}
{"at": 6.0, "dump": ["zanterMale.active", "car1.position", "car1.eulerAngles"]}
{"at": 6.1, "call": "car1.CarScript.GetHit", "args": [100]}
{"at": 6.5, "dump": ["wreck1.active", "wreck1.position", "wreck1.eulerAngles", "car1.active"]}
{"at": 6.6, "quit": true})";
    ASSERT_EQ(r.run(kShowcaseWorld, script, 8), 0);
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["zanterMale.active"], false) << "in the car";
    EXPECT_EQ(d[1]["zanterMale.active"], true) << "out again";
    EXPECT_GT(flat(d[1]["car1.position"], d[0]["car1.position"]), 5.0f) << "driven by the keys";
    EXPECT_EQ(d[2]["wreck1.active"], true);
    EXPECT_EQ(d[2]["car1.active"], false);
    EXPECT_LT(flat(d[2]["wreck1.position"], d[1]["car1.position"]), 0.01f);
    EXPECT_NEAR(d[2]["wreck1.eulerAngles"][1].get<float>(), d[1]["car1.eulerAngles"][1].get<float>(), 0.1f);
}

}  // namespace
}  // namespace zn::test
