/*
 * Holds the two process-wide settings objects and the code that fills them. SceneLighting copies
 * its fields into the scene look, while setGraphicsQuality writes the frame cost settings, which
 * are kept apart so that resetting the look leaves them alone.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

RenderSettings& renderSettings() {
    // Created on first use and shared by every caller, so a change through the reference is seen
    // everywhere.
    static RenderSettings settings;
    return settings;
}

RenderQuality& renderQuality() {
    static RenderQuality quality;
    return quality;
}

// Leaves msaaSamples as it is; low only switches its use off through antiAliasing.
void setGraphicsQuality(int level) {
    RenderQuality& q = renderQuality();
    const bool high = level != 0;
    q.shadows = high;
    q.bloom = high;
    q.antiAliasing = high;
    q.sceneScale = high ? 0.85f : 0.6f;
}

// Copies once: later edits to the component's fields show only after another call. The shadow
// strength is not among them and stays as it was.
void SceneLighting::apply() {
    RenderSettings& s = renderSettings();
    s.ambientLight = ambientLight;
    s.fog = fog;
    s.fogColor = fogColor;
    if (fogDensity < 0) logWarn("SceneLighting on \"", object().name, "\": fog density ", fogDensity, " is negative, using 0");
    s.fogDensity = std::max(0.0f, fogDensity);
    s.skyGradient = skyGradient;
    if (shadowDistance <= 0)
        logWarn("SceneLighting on \"", object().name, "\": shadow distance ", shadowDistance, " is not positive, using 60");
    s.shadowDistance = shadowDistance > 0 ? shadowDistance : 60;
}

void SceneLighting::describe(Type<SceneLighting>& t) {
    t.field("ambientLight", &SceneLighting::ambientLight)
        .field("fog", &SceneLighting::fog)
        .field("fogColor", &SceneLighting::fogColor)
        .field("fogDensity", &SceneLighting::fogDensity)
        .field("skyGradient", &SceneLighting::skyGradient)
        .field("shadowDistance", &SceneLighting::shadowDistance)
        .op("Apply", &SceneLighting::apply);
}
ZN_COMPONENT(SceneLighting)

}  // namespace zn
