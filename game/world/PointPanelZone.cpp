/*
 * Steps a briefing panel through its pages and tests colliders against the zone's tags.
 * `text_Index` holds the current page: Awake shows that page, and each press of "Next" moves it on
 * by one until the last. How a page is shown or stopped, and which HUD is used, is left to the
 * derived zone through showPage, stopPage and hud.
 */
#include "game/world/PointPanelZone.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/actors/Links.h"
#include "game/level/UIController.h"

namespace zn {

void PointPanelZone::describe(Type<PointPanelZone>& t) {
    t.field("PointUI", &PointPanelZone::PointUI)
        .field("PointText", &PointPanelZone::PointText)
        .field("text_Index", &PointPanelZone::text_Index)
        .field("activatorTags", &PointPanelZone::activatorTags)
        .op("UpdatePointText", &PointPanelZone::UpdatePointText)
        .check("activatorTags", [](const PointPanelZone& z) {
            return z.activatorTags.empty() ? "a zone with no activator tags never goes off" : "";
        })
        .check("PointText", [](const PointPanelZone& z) -> std::string {
            // A zone without a panel is valid, so the page and panel rules apply only once
            // `PointUI` is set.
            if (!z.PointUI) return "";
            if (z.PointText.empty()) return "a briefing panel needs at least one page of text";
            return "";
        })
        .check("PointUI", [](const PointPanelZone& z) -> std::string {
            if (!z.PointUI) return "";
            Object* text = z.panelChild("PointText");
            if (!text || !text->getComponent<Text>())
                return "the panel \"" + z.PointUI->name + "\" needs a child \"PointText\" with a Text";
            if (!z.panelChild("Next")) return "the panel \"" + z.PointUI->name + "\" needs a child \"Next\"";
            return "";
        });
}

// One matching tag is enough, and an empty list matches nothing.
bool PointPanelZone::activates(const Collider& other) const {
    return std::find(activatorTags.begin(), activatorTags.end(), other.object().tag) != activatorTags.end();
}

Object* PointPanelZone::panelChild(const char* name) const {
    if (!PointUI) return nullptr;
    // The name must match exactly, and the first child that has it wins.
    for (Transform* c : PointUI->transform().children())
        if (c->object().name == name) return &c->object();
    return nullptr;
}

void PointPanelZone::Awake() {
    // The first page comes from the same list as the others, so the texts live in one place.
    if (PointUI && text_Index >= 0 && text_Index < int(PointText.size())) showPage(PointText[size_t(text_Index)]);
    // A briefing of one page has nothing to page on to: no "Next" that does nothing.
    if (PointText.size() <= 1)
        if (Object* next = panelChild("Next")) next->SetActive(false);
}

void PointPanelZone::UpdatePointText() {
    if (UIController* h = hud()) actors::playOneShot(h->object(), h->buttonPress);
    // The old page is stopped before the index is tested, so a press on the last page still stops
    // it.
    stopPage();
    // With three pages `last` is 2: the first press shows page 1, the second shows page 2 and
    // hides "Next". With no pages it is -1, so the test below returns before the list is indexed.
    const int last = int(PointText.size()) - 1;
    if (text_Index >= last) return;
    ++text_Index;
    showPage(PointText[size_t(text_Index)]);
    if (text_Index == last)
        if (Object* next = panelChild("Next")) next->SetActive(false);
}

}  // namespace zn
