/*
 * Builds the device services from the engine's configuration and settings and hands them to the
 * engine. Each one is added only if the engine has no system of that kind yet, so one added before
 * install() is kept. The engine must therefore exist, with its settings readable, when this runs.
 */
#include "engine/services/Services.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/data/Settings.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/services/DesktopNotifications.h"
#include "engine/services/HouseAdView.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/Reachability.h"

namespace zn::services {

namespace {
// Makes the house-ad view once the first scene runs, so it is kept like any kept object.
class LocalAdNetworkWithView : public ads::LocalAdNetwork {
public:
    using LocalAdNetwork::LocalAdNetwork;
    void sceneLoaded(Scene&) override { ads::HouseAdView::ensure(); }
};
}  // namespace

void install(Engine& engine) {
    namespace fs = std::filesystem;
    const EngineConfig& cfg = engine.config();
    ads::LocalAdNetwork::Options opt;
    opt.settings = ads::readAdSettings(setting("ads"));
    // Without a data folder the path stays empty, which means no ad log file.
    if (!cfg.dataDir.empty()) opt.logPath = (fs::path(cfg.dataDir) / "ads.jsonl").string();
    opt.seed = cfg.seed;
    if (!engine.system<ads::AdNetwork>()) engine.addSystem(std::make_unique<LocalAdNetworkWithView>(opt));
    if (!engine.system<analytics::AnalyticsSdk>())
        engine.addSystem(std::make_unique<analytics::AnalyticsSdk>(cfg.dataDir, cfg.headless));
    // Probing needs both a windowed run and no ban from the environment; otherwise the system is
    // still added, so overrides keep working.
    if (!engine.system<device::Reachability>())
        engine.addSystem(std::make_unique<device::Reachability>(device::probeTargetFromSettings(),
                                                                !cfg.headless && !device::networkForbidden()));
    if (!engine.system<notify::NotificationService>()) {
        notify::DesktopNotifications::Options n;
        n.dataDir = cfg.dataDir;
        // Pop-ups are requested only in windowed runs.
        n.desktopPopups = !cfg.headless;
        engine.addSystem(std::make_unique<notify::DesktopNotifications>(n));
    }
}

}  // namespace zn::services
