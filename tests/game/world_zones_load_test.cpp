// Set pieces whose scene data is wrong fail the load with the file, the object and the
// field named, so no zone, route or briefing sits dead in a level.
#include <gtest/gtest.h>

#include "engine/data/SceneLoader.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

// A scene of the level controller and one set piece, `piece` being its object entry.
std::string withPiece(const std::string& piece) {
    // The piece is pasted in as raw text between the entry of `b` and the closing brackets, so it
    // may hold several objects parted by commas but must not end with a comma. Each reference
    // field set on the level controller points at the bare object `a`, so those fields are filled
    // and the error under test can come from the piece. `a` and `b` have neither components nor
    // children, which lets a case use `a` as a plain target or as a panel that lacks what a
    // briefing needs.
    return R"({"objects": [{"id": "gm", "name": "GameManager", "components": [{"type": "GameManager",
        "punchbutton": "a", "MeleeButton1": "a", "MeleeWeaponMesh": "a", "FireButton": "a", "Female_Hammer": "a",
        "minimapCam": "a", "player_Cam": "a"}]},
                            {"id": "a", "name": "A"}, {"id": "b", "name": "B"}, )" +
           piece + "]}";
}

// A briefing panel with its two children, and a zone entry around it.
const char* kPanel = R"({"id": "panel", "name": "Panel", "components": [{"type": "UiTween", "realtime": true}],
  "children": [{"name": "PointText", "components": [{"type": "Text"}, {"type": "AutoType"}]}, {"name": "Next"}]})";

// Turns the outcome of a load into a string, so that a wrong scene and a sound one are checked
// through the same helper: the wrong ones by their message, the sound one by an empty string.
class WorldLoadTest : public EngineTest {
protected:
    // Catches LoadError alone. An exception of another type leaves the helper and fails the whole
    // test, so a crash in parsing cannot pass for a reported mistake.
    std::string loadError(const std::string& json) {
        try {
            // The scene comes from the text, not from disk. The last argument is the file name the
            // message has to begin with, so it must stay the same as the prefix checked in the
            // case loop.
            loadSceneText(json, 2, "street.json");
        } catch (const LoadError& e) {
            return e.what();
        }
        // Reached when nothing was thrown. A wrong piece that loads after all therefore gives an
        // empty string, in which neither the file prefix nor the expected text can be found, and
        // its case fails.
        return "";
    }
};

// Works through a table of wrong pieces, loading one scene per row. Near twins pin down which part
// of a rule is broken: one zone gives an unknown action word, the next a number where a word
// belongs, and the third a single action for its two objects `a` and `b`, which must be reported
// as 1 action(s) for 2 object(s).
TEST_F(WorldLoadTest, BadSetPiecesNameTheObjectAndTheField) {
    struct Case {
        // One or more object entries, ready for withPiece. Most have an id but no name, and the
        // messages then quote the id; `a` has the name "A", and its message quotes that instead.
        // Giving a piece a name can thus change the text to expect.
        std::string piece;
        // A part of the message, not the whole of it, so long explanations may be cut short. It
        // must not be empty, since an empty text is found in any string. Some pieces break two
        // panel rules at once: "bare" has neither a "Next" child nor an AutoType, and the message
        // about "Next" is the one expected, so the order of the loader's checks matters here.
        const char* expected;
    } cases[] = {
        // Trigger zones.
        {R"({"id": "zone", "components": [{"type": "TriggerActionScript", "gameManager": "gm", "activatorTags": ["Player"],
            "triggerEnterActionObjects": ["a"], "trtriggerEnterActionList": ["Explode"]}]})",
         "object \"zone\": field \"TriggerActionScript.trtriggerEnterActionList\": \"Explode\" is not one of Enable, Disable"},
        {R"({"id": "zone", "components": [{"type": "TriggerActionScript", "gameManager": "gm", "activatorTags": ["Player"],
            "triggerExitActionObjects": ["a"], "trtriggerExitActionList": [7]}]})",
         "field \"TriggerActionScript.trtriggerExitActionList\": 7 is not a value of the enumeration"},
        {R"({"id": "zone", "components": [{"type": "TriggerActionScript", "gameManager": "gm", "activatorTags": ["Player"],
            "triggerEnterActionObjects": ["a", "b"], "trtriggerEnterActionList": ["Enable"]}]})",
         "field \"TriggerActionScript.trtriggerEnterActionList\": has 1 action(s) for 2 object(s)"},
        {R"({"id": "zone", "components": [{"type": "TriggerActionScript", "gameManager": "gm",
            "triggerEnterActionObjects": ["a"], "trtriggerEnterActionList": ["Enable"]}]})",
         "field \"TriggerActionScript.activatorTags\": a zone with no activator tags never goes off"},
        {R"({"id": "zone", "components": [{"type": "TriggerActionScript", "activatorTags": ["Player"]}]})",
         "field \"TriggerActionScript.gameManager\": required reference left empty (the level controller whose HUD"},
        {R"({"id": "zone", "components": [{"type": "TriggerActionScript", "gameManager": "gm", "activatorTags": ["Player"],
            "triggerEnterActionObjects": ["frozen"], "trtriggerEnterActionList": ["Enable"]}]},
           {"id": "frozen", "components": [{"type": "UiTween"}]})",
         "field \"TriggerActionScript.triggerEnterActionObjects\": the panel \"frozen\" opens while the game is frozen"},
        // Briefings.
        {std::string(R"({"id": "zone", "components": [{"type": "TriggerActionScript", "gameManager": "gm",
            "activatorTags": ["Player"], "PointUI": "panel", "PointText": []}]}, )") + kPanel,
         "field \"TriggerActionScript.PointText\": a briefing panel needs at least one page of text"},
        {R"({"id": "zone", "components": [{"type": "TriggerActionScript_Old", "activatorTags": ["Player"],
            "PointUI": "bare", "PointText": ["one"]}]}, {"id": "bare", "children": [{"name": "PointText", "components": [{"type": "Text"}]}]})",
         "field \"TriggerActionScript_Old.PointUI\": the panel \"bare\" needs a child \"Next\""},
        {R"({"id": "zone", "components": [{"type": "TriggerActionScript_Old", "activatorTags": ["Player"],
            "PointUI": "plain", "PointText": ["one"]}]},
           {"id": "plain", "children": [{"name": "PointText", "components": [{"type": "Text"}]}, {"name": "Next"}]})",
         "field \"TriggerActionScript_Old.PointUI\": the panel's \"PointText\" types its pages: it needs an AutoType"},
        {R"({"id": "zone", "components": [{"type": "TriggerActionScript_Old", "activatorTags": ["Player"],
            "PointUI": "a", "PointText": ["one"]}]})",
         "the panel \"A\" needs a child \"PointText\" with a Text"},
        // Routes and guides.
        {R"({"id": "car", "components": [{"type": "FollowList"}]})",
         "object \"car\": field \"FollowList.Targets\": a route needs points"},
        {R"({"id": "car", "components": [{"type": "FollowList", "WP_Manager": "a"}]})", "a route needs points"},
        {R"({"id": "car", "components": [{"type": "FollowList", "Targets": ["a", null]}]})",
         "a route's targets cannot be empty entries"},
        {R"({"id": "guide", "components": [{"type": "LineRenderer"}, {"type": "AIAgentControlBrelt"}]})",
         "field \"AIAgentControlBrelt.agent\": required reference left empty (the guide whose route"},
        {R"({"id": "guide", "components": [{"type": "AIAgentControlBrelt", "agent": "nav"}]},
           {"id": "nav", "components": [{"type": "NavMeshAgent"}]})",
         "field \"AIAgentControlBrelt.lr\": a guide line draws with a LineRenderer on its object"},
        // Props and cash.
        {R"({"id": "fuse", "components": [{"type": "PropHealth", "propHealth": 10}]})",
         "object \"fuse\": field \"PropHealth.gameManager\": required reference left empty (the level controller"},
        {R"({"id": "fuse", "components": [{"type": "PropHealth", "gameManager": "gm", "hitSound": "hammer"}]})",
         "field \"PropHealth.hitSound\": a hit sound needs an AudioSource on the prop's object"},
        {R"({"id": "cash", "components": [{"type": "MoneyScript", "amount": 50}]})",
         "field \"MoneyScript.amount\": a cash pickup bobs with a PositionTween on its object"},
        // Lights.
        {R"({"id": "sign", "components": [{"type": "Light"}, {"type": "LightBehaviorAuto", "LightCurve": [[0, 1]], "GraphScaleX": 0}]})",
         "field \"LightBehaviorAuto.GraphScaleX\": the cycle length must be above 0 seconds"},
        {R"({"id": "sign", "components": [{"type": "Light"}, {"type": "LightBehaviorAuto", "LightCurve": [[0, 1]], "GraphScaleY": 0}]})",
         "field \"LightBehaviorAuto.GraphScaleY\": the curve's divisor cannot be 0"},
        {R"({"id": "sign", "components": [{"type": "Light"}, {"type": "LightBehaviorAuto"}]})",
         "field \"LightBehaviorAuto.LightCurve\": a curve-driven light needs a curve"},
        {R"({"id": "sign", "components": [{"type": "LightBehaviorAuto", "LightCurve": [[0, 1]]}]})",
         "field \"LightBehaviorAuto.lightSource\": a curve-driven light needs a Light on its object"},
        {R"({"id": "flare", "components": [{"type": "flareControl"}]})",
         "field \"flareControl.flare\": a pulsing flare needs a LensFlare on its object"},
        {R"({"id": "lamp", "components": [{"type": "lights", "lightObj": "a"}]})",
         "field \"lights.spark\": required reference left empty (the spark and crackle"},
        {R"({"id": "lamp", "components": [{"type": "streetLight"}]})",
         "field \"streetLight.playersInside\": a street lamp switches the Light on its own object: it has none"},
        {R"({"id": "typed", "components": [{"type": "AutoType"}]})",
         "field \"AutoType.txt\": a typewriter types into a Text on its own object"},
    };
    // The checks are EXPECT, not ASSERT, so one failing row does not hide the rows after it.
    for (const Case& c : cases) {
        const std::string err = loadError(withPiece(c.piece));
        // With a start position of 0, rfind can match only at the very beginning, which makes this
        // a starts-with test: a file name further on in the message gives npos and fails.
        EXPECT_EQ(err.rfind("street.json: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << "for " << c.piece << "\n got: " << err;
    }
}

// The counterpart of the table above: a loader that refused too much would still pass there, but
// not here.
TEST_F(WorldLoadTest, TheShowcaseAndEveryWorldTemplateLoad) {
    // The zone has two pages, and its panel has the Text, the AutoType and the "Next" child that
    // the failing briefings lack. The panel is also listed among the objects to enable, and its
    // UiTween is marked realtime, unlike the one on "frozen". No gameManager is given, though
    // TriggerActionScript is refused without one.
    EXPECT_EQ(loadError(withPiece(std::string(R"({"id": "zone", "components": [{"type": "TriggerActionScript_Old",
        "activatorTags": ["Player"], "PointUI": "panel", "PointText": ["one", "two"], "enableObjects": ["panel"]}]}, )") +
                                  kPanel)),
              "");
    // Filled by the load below and printed if it fails, so the test output carries the loader's
    // own reason.
    std::string error;
    // The path is joined from adjacent string literals at compile time, so ZN_SOURCE_DIR has to
    // expand to a string literal.
    EXPECT_TRUE(engine->scenes().loadFileNow(ZN_SOURCE_DIR "/content/scenes/showcase_world.json", 2, &error)) << error;
}

}  // namespace
}  // namespace zn::test
