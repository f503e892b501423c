#pragma once
// Scene-wide look: ambient light, fog, sky and shadow reach. Game code changes it at run
// time (lightning flashes set the ambient colour); a scene sets it with SceneLighting.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace zn {

template <class T> class Type;

struct RenderSettings {
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    bool fog = false;
    Color fogColor{0.05f, 0.06f, 0.1f, 1};
    float fogDensity = 0.01f;
    bool skyGradient = true;
    float shadowDistance = 60;
    float shadowStrength = 0.85f;
    void reset() { *this = RenderSettings{}; }
};

// The settings of the running game (one for all scenes, reset when a scene unloads).
RenderSettings& renderSettings();

// What the renderer spends on a frame. The game's graphics quality picks one for the
// whole run (it outlives scenes): high draws the sun's shadow map, the glow of bright
// surfaces and anti-aliased edges; low draws none of them, so weaker phones run smoothly
// (bodies keep their soft contact shadows at both).
struct RenderQuality {
    bool shadows = true;
    bool bloom = true;
    bool antiAliasing = true;  // multisampling on a GPU, an edge-smoothing pass on software GL
    int msaaSamples = 4;
    // The 3D view's share of the frame's width and height where it is not multisampled.
    // Below 1 the view is drawn that much smaller and made full size by the edge-smoothing
    // pass (which samples it filtered) or a filtered stretch: a GPU without multisampling,
    // or software GL, shades that much fewer pixels. The UI is drawn over it at the full
    // size, so text and buttons stay sharp. A multisampled view is always full size.
    float sceneScale = 0.85f;
};
RenderQuality& renderQuality();
// 0 low, 1 high (anything else is taken as high).
void setGraphicsQuality(int level);

// Applies a scene's look when the scene loads (Awake), so a level file can say
// "night, blue ambient, thin fog" in one place.
class SceneLighting : public Component {
public:
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    bool fog = false;
    Color fogColor{0.05f, 0.06f, 0.1f, 1};
    float fogDensity = 0.01f;
    bool skyGradient = true;
    float shadowDistance = 60;

    void Awake() override { apply(); }
    void apply();
    static void describe(Type<SceneLighting>& t);
};

}  // namespace zn
