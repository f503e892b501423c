/*
 * Ties a UI placeholder to the ad network's icon and to the watcher that follows it. Enabling
 * shows the icon before the watcher gets its target; disabling releases the watcher before hiding
 * the icon.
 */
#include "engine/services/IconAdView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/AdNetwork.h"

namespace zn::ads {

void IconAdView::describe(Type<IconAdView>& t) {
    t.field("placeholder", &IconAdView::placeholder)
        .field("watcher", &IconAdView::watcher)
        .op("Show", &IconAdView::Show)
        .op("Hide", &IconAdView::Hide);
}
ZN_COMPONENT(IconAdView)

std::string IconAdView::iconName() const { return object().name; }

// An assigned object that carries no IconAdWatcher is not an error: the search falls through to
// the first one in the scene, and gives null if there is none.
IconAdWatcher* IconAdView::findWatcher() const {
    if (watcher)
        for (auto& c : watcher->components())
            if (auto* w = dynamic_cast<IconAdWatcher*>(c.get())) return w;
    if (Scene* s = scene()) {
        auto all = s->findComponents<IconAdWatcher>();
        if (!all.empty()) return all.front();
    }
    return nullptr;
}

// The placeholder pointer is only tested for null here, never followed, because its object may be
// gone; the id taken in OnEnable finds the live one. A placeholder changed while enabled is
// therefore not picked up until the next enable.
Object* IconAdView::spot() const {
    if (!placeholder) return const_cast<Object*>(&object());
    Object* o = findLiveObject(placeholderId_);
    return o && !o->destroyed() ? o : nullptr;
}

void IconAdView::OnEnable() {
    placeholderId_ = placeholder ? placeholder->id() : 0;
    Show();
    Object* where = spot();
    if (IconAdWatcher* w = findWatcher()) w->SetTarget(this, &where->transform());
}

void IconAdView::OnDisable() {
    if (IconAdWatcher* w = findWatcher()) w->RemoveTarget();
    Hide();
}

void IconAdView::OnDestroy() {
    if (AdNetwork* n = network()) n->iconViewGone(*this);
}

void IconAdView::Show() {
    if (AdNetwork* n = network()) n->showIcon(*this);
}

// Without a network nobody else would clear the flag, so it is reset here.
void IconAdView::Hide() {
    if (AdNetwork* n = network()) n->hideIcon(*this);
    else shown_ = false;
}

}  // namespace zn::ads
