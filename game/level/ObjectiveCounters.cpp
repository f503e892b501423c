/*
 * Fits a counter panel to the level once, in Start: the GameManager instance says which counters
 * are in use, the matching row objects are switched on or off, and the box is then resized from
 * the number of rows left showing. Later changes in what the level counts do not move the rows.
 */
#include "game/level/ObjectiveCounters.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/level/GameManager.h"

namespace zn {

void ObjectiveCounters::describe(Type<ObjectiveCounters>& t) {
    t.field("kills", &ObjectiveCounters::kills)
        .required("the kills row")
        .field("cars", &ObjectiveCounters::cars)
        .required("the cars row")
        .field("cash", &ObjectiveCounters::cash)
        .required("the cash row")
        .field("rowHeight", &ObjectiveCounters::rowHeight)
        .field("padding", &ObjectiveCounters::padding)
        .field("shown", &ObjectiveCounters::shown);
}
ZN_COMPONENT(ObjectiveCounters)

void ObjectiveCounters::Start() {
    // With no GameManager instance each row counts as unused, so the box ends up hidden.
    const GameManager* gm = GameManager::instance;
    struct Row {
        Object* row;
        bool used;
    } rows[] = {{kills, gm && gm->countsEnemies()}, {cars, gm && gm->countsCars()}, {cash, gm && gm->countsCash()}};
    shown = 0;
    for (const Row& r : rows) {
        if (!r.row) continue;
        r.row->SetActive(r.used);
        if (!r.used) continue;
        if (auto* rt = r.row->getComponent<RectTransform>()) {
            // Full width, one row down from the top per row shown above it.
            const float top = -padding - float(shown) * rowHeight;
            rt->setAnchors({0, 1}, {1, 1});
            rt->setOffsetMin({0, top - rowHeight});
            rt->setOffsetMax({0, top});
        }
        // A used row counts even without a RectTransform, so it still takes a row's height in the
        // box.
        ++shown;
    }
    if (auto* box = object().getComponent<RectTransform>()) {
        const Vec2 max = box->offsetMax;
        // The top edge stays and only the bottom moves: with padding 6 and rowHeight 40, two rows
        // put the bottom 2 * 6 + 2 * 40 = 92 units below the top.
        box->setOffsetMin({box->offsetMin.x, max.y - 2 * padding - float(shown) * rowHeight});
    }
    if (shown == 0) object().SetActive(false);
}

}  // namespace zn
