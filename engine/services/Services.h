#pragma once
// Adds the device services to a run: the local ad network (settings from the "ads" object
// of content/settings.json, calls logged to ads.jsonl in the data folder) and the
// analytics SDK start-up. The app calls this once after making the engine, then
// ads::setFillMode for a --ads flag (before or after, either works).
namespace zn {
class Engine;
namespace services {
void install(Engine& engine);
}
}  // namespace zn
