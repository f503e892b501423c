#pragma once
// Adds the device services to a run: the local ad network (settings from the "ads" object
// of content/settings.json, calls logged to ads.jsonl in the data folder), the analytics
// SDK start-up, internet reachability (checked for real only in a windowed run) and the
// desktop's local notifications (notifications.sqlite3 in the data folder). The app calls
// this once after making the engine, then ads::setFillMode for a --ads flag and
// device::setNetworkOverride for --online / --offline.
namespace zn {
class Engine;
namespace services {
void install(Engine& engine);
}
}  // namespace zn
