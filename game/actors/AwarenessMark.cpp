/*
 * Works out what an enemy knows of the player and draws it as a camera-facing mark over its head.
 * LateUpdate stores the current state in last_ and the moment an alert began in alertedAt_. Both
 * shown and buildEffects read these stored values, so drawing depends on LateUpdate having run and
 * does not change them.
 */
#include "game/actors/AwarenessMark.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "game/actors/EnemyAI.h"
#include "game/actors/PlayerDetected.h"
#include "game/level/GameManager.h"
#include "packages/character/ThirdPersonController.h"

namespace zn {

void AwarenessMark::describe(Type<AwarenessMark>& t) {
    t.field("height", &AwarenessMark::height)
        .field("size", &AwarenessMark::size)
        .field("alertShowSeconds", &AwarenessMark::alertShowSeconds);
}
ZN_COMPONENT(AwarenessMark)

namespace {
const Color kUnaware{0.75f, 0.78f, 0.82f, 0.75f};
const Color kSuspicious{1.0f, 0.82f, 0.1f, 0.95f};
const Color kAlerted{1.0f, 0.12f, 0.08f, 1.0f};

// Searches the bones depth first and returns the first match, or null when there is none. The
// starting transform itself is not tested.
Transform* headOf(Transform& t) {
    for (Transform* c : t.children()) {
        if (c->object().name == "mixamorig:Head") return c;
        if (Transform* f = headOf(*c)) return f;
    }
    return nullptr;
}
}  // namespace

// The strongest state wins: a detected player gives Alerted whatever the zones say. Without an
// EnemyAI the zones alone decide, so the result is at most Suspicious.
Awareness AwarenessMark::state() const {
    const auto* ai = object().getComponent<EnemyAI>();
    if (ai && ai->playerDetected) return Awareness::Alerted;
    // A front vision zone with the player inside is looking for a clear line to it.
    for (PlayerDetected* zone : object().getComponentsInChildren<PlayerDetected>(false))
        if (zone->castLine && zone->isActiveAndEnabled()) return Awareness::Suspicious;
    return Awareness::Unaware;
}

void AwarenessMark::LateUpdate() {
    const Awareness now = state();
    // Only the step into Alerted stamps the time. Staying alerted keeps the old stamp, while
    // losing the state and regaining it starts a fresh alert. last_ must be updated after this
    // test, or the step would not be seen.
    if (now == Awareness::Alerted && last_ != Awareness::Alerted) alertedAt_ = time().unscaledTime;
    last_ = now;
}

// Death hides the mark before anything else is asked. With the default of 2 seconds, an alert
// stamped at 10.0 shows until just before 12.0, crouching or not. After that the player must be
// crouching, and a missing manager, player or controller counts as not crouching.
bool AwarenessMark::shown() const {
    const auto* ai = object().getComponent<EnemyAI>();
    if (ai && ai->isDead) return false;
    if (last_ == Awareness::Alerted && time().unscaledTime - alertedAt_ < alertShowSeconds) return true;
    const Object* player = GameManager::instance ? GameManager::instance->player : nullptr;
    const auto* c = player ? player->getComponent<ThirdPersonController>() : nullptr;
    return c && c->isCrouching;
}

void AwarenessMark::buildEffects(const EffectCamera& camera, std::vector<EffectBatch>& out) {
    if (!shown()) return;
    Transform* head = headOf(transform());
    const Vec3 at = head ? head->position() + Vec3(0, 0.42f, 0) : transform().position() + Vec3(0, height, 0);
    // Marks more than 40 units from the camera are dropped before a batch is built.
    if (glm::length(at - camera.position) > 40) return;
    EffectBatch b;
    b.texture = textureByName("white");
    b.blend = BlendMode::Alpha;
    b.depthTest = false;  // seen through the enemy's own hair and hat
    b.sortDepth = glm::length(at - camera.position);
    // Offsets run along the camera's own axes, scaled by size, so the shapes face the viewer from
    // any side.
    const Vec3 r = camera.right * size, u = camera.up * size;
    const Awareness s = last_;
    // Two triangles sharing the left-right edge, 0.7 times as wide as tall. With size 0.16, k = 1
    // gives a half height of 0.16 and a half width of 0.112.
    auto diamond = [&](const Vec3& c, float k, const Color& col) {
        const Vec4 v = effects::rgba(col);
        const Vec3 top = c + u * k, bottom = c - u * k, left = c - r * (k * 0.7f), right = c + r * (k * 0.7f);
        b.vertices.push_back({top, {0.5f, 1}, v});
        b.vertices.push_back({left, {0, 0.5f}, v});
        b.vertices.push_back({right, {1, 0.5f}, v});
        b.vertices.push_back({bottom, {0.5f, 0}, v});
        b.vertices.push_back({right, {1, 0.5f}, v});
        b.vertices.push_back({left, {0, 0.5f}, v});
    };
    if (s == Awareness::Alerted) {
        // "!": a bar over a dot, on a dark outline so it reads against bright windows.
        effects::addQuad(b, at + u * 0.25f, r * 0.3f, u * 0.85f, {0.05f, 0.02f, 0.02f, 0.8f});
        effects::addQuad(b, at - u * 0.95f, r * 0.3f, u * 0.27f, {0.05f, 0.02f, 0.02f, 0.8f});
        effects::addQuad(b, at + u * 0.3f, r * 0.2f, u * 0.75f, effects::rgba(kAlerted));
        effects::addQuad(b, at - u * 0.95f, r * 0.2f, u * 0.18f, effects::rgba(kAlerted));
    } else if (s == Awareness::Suspicious) {
        // Pulses, so it catches the eye while the enemy is deciding.
        const float pulse = 0.85f + 0.15f * float(std::sin(time().unscaledTime * 12.0));
        // The sine swings pulse between 0.70 and 1.00 about twice a second. Both diamonds use the
        // same factor, so the dark rim keeps its proportion as the mark grows.
        diamond(at, 1.05f * pulse, {0.1f, 0.08f, 0.0f, 0.8f});
        diamond(at, 0.85f * pulse, kSuspicious);
    } else {
        diamond(at, 0.75f, {0.05f, 0.05f, 0.07f, 0.6f});
        diamond(at, 0.55f, kUnaware);
    }
    out.push_back(std::move(b));
}

}  // namespace zn
