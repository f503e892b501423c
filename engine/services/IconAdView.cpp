#include "engine/services/IconAdView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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

void IconAdView::OnEnable() {
    Show();
    Object* spot = placeholder ? placeholder : &object();
    if (IconAdWatcher* w = findWatcher()) w->SetTarget(this, &spot->transform());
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

void IconAdView::Hide() {
    if (AdNetwork* n = network()) n->hideIcon(*this);
    else shown_ = false;
}

}  // namespace zn::ads
