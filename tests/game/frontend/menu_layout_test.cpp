// The menu scene at phone size (1444 x 650 canvas units at 650 lines): every button is at
// least 48 units high, so a thumb can hit it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

namespace zn::test {
namespace {

using nlohmann::json;

constexpr double kMinButtonHeight = 48;
constexpr double kCanvasHeight = 650;

const json* component(const json& o, const std::string& type) {
    if (!o.contains("components")) return nullptr;
    for (auto& c : o["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

TEST(MenuLayout, EveryButtonIsAtLeastAThumbHigh) {
    std::ifstream in(std::string(ZN_SOURCE_DIR) + "/content/scenes/1_menu.json");
    const json scene = json::parse(in);
    int buttons = 0;
    // Heights in canvas units: a stretched element takes its parent's height less its insets.
    std::function<void(const json&, double, double)> walk = [&](const json& o, double parentHeight, double scale) {
        double height = parentHeight;
        double s = scale * (o.contains("scale") && o["scale"].is_number() ? o["scale"].get<double>() : 1.0);
        if (const json* rt = component(o, "RectTransform")) {
            const double amin = rt->value("anchorMin", json::array({0.5, 0.5}))[1].get<double>();
            const double amax = rt->value("anchorMax", json::array({0.5, 0.5}))[1].get<double>();
            if (rt->contains("offsetMin") || rt->contains("offsetMax")) {
                const double lo = rt->value("offsetMin", json::array({0, 0}))[1].get<double>();
                const double hi = rt->value("offsetMax", json::array({0, 0}))[1].get<double>();
                height = (amax - amin) * parentHeight + hi - lo;
            } else {
                height = (amax - amin) * parentHeight + rt->value("sizeDelta", json::array({100, 100}))[1].get<double>();
            }
        }
        if (const json* b = component(o, "Button")) {
            ++buttons;
            // A button that pulses (the level screen's play button) is measured at its smallest.
            double smallest = 1.0;
            if (const json* pulse = component(o, "ScaleTween")) smallest = pulse->value("from", json::array({1, 1, 1}))[1].get<double>();
            EXPECT_GE(height * s * smallest, kMinButtonHeight) << o.value("name", "?") << " is too small to tap";
            (void)b;
        }
        if (o.contains("children"))
            for (auto& c : o["children"]) walk(c, height, s);
    };
    for (auto& o : scene["objects"]) walk(o, kCanvasHeight, 1.0);
    EXPECT_GT(buttons, 60) << "the menu's buttons were all found";
}

}  // namespace
}  // namespace zn::test
