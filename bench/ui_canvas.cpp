// A HUD-sized UI of 200 elements: layout and triangles per frame (headless), the same with
// GL drawing on the offscreen driver, the UI raycast, and a whole engine frame with it.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTree.h"

namespace {

// 10 panels, each: a background, a title, 8 icons (sprites), 4 buttons with labels,
// 2 fill bars, 1 counter text = 20 elements; 200 in all.
std::string hudScene(int panels = 10) {
    // The JSON is written as text, with every bracket placed by hand. A panel comes to 21 objects:
    // itself, the title, 8 icons, 4 buttons with a label each, 2 bars and the counter.
    std::ostringstream s;
    s << R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)";
    for (int p = 0; p < panels; ++p) {
        // Panels fill a grid of five columns: panel 7 is in column 2 of row 1, so px = 580 and py
        // = 330.
        const int px = (p % 5) * 280 + 20, py = (p / 5) * 320 + 10;
        // The comma goes before every panel but the first, because JSON allows none after the last
        // element.
        if (p) s << ",";
        s << R"({"name": "Panel)" << p << R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [)"
          << px << "," << py << R"(], "sizeDelta": [260, 300]}, {"type": "Image", "sprite": "rounded", "color": [0, 0, 0, 0.6]}], "children": [)";
        s << R"({"name": "Title", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 40]}, {"type": "Text", "text": "Objectives )"
          << p << R"(", "fontSize": 24, "alignment": "MiddleCenter"}]})";
        // The title is already in the children list, so each icon and each later child can open
        // with a comma of its own.
        for (int i = 0; i < 8; ++i)
            s << R"(,{"name": "Icon", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [)"
              << 25 + i * 30 << R"(, -60], "sizeDelta": [26, 26]}, {"type": "Image", "sprite": "circle"}]})";
        // Button offsets are 30, 80, 130 and 180: a pitch of 50 for a height of 44 leaves a gap of
        // 6. The label is a child of its button, so one pass adds two objects.
        for (int b = 0; b < 4; ++b)
            s << R"(,{"name": "Btn", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, )"
              << 30 + b * 50 << R"(], "sizeDelta": [200, 44]}, {"type": "Image", "sprite": "rounded", "color": [0.2, 0.6, 0.2, 1]}, {"type": "Button"}], "children": [
                {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Text", "text": "Button )"
              << b << R"(", "fontSize": 20, "alignment": "MiddleCenter"}]}]})";
        for (int f = 0; f < 2; ++f)
            s << R"(,{"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "anchoredPosition": [0, )"
              << -90 - f * 14 << R"(], "sizeDelta": [-20, 10]}, {"type": "Image", "color": [1, 0.8, 0, 1], "fillAmount": 0.6}]})";
        // BM_UiLayoutAndTriangles200ChangingTexts picks its texts by the name "Count", so a rename
        // here has to be made there too.
        s << R"(,{"name": "Count", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-30, -20], "sizeDelta": [60, 30]}, {"type": "Text", "text": "0/10", "fontSize": 18}]})";
        s << "]}";
    }
    // Closes, in this order, the canvas's children, the canvas, the objects array and the root.
    s << "]}]}";
    return s.str();
}

// A headless engine with the HUD scene loaded and one frame already run, so work done only in that
// first frame stays out of the timings. The engine owns the UI system; `ui` is a plain pointer
// into it and is valid only as long as the rig.
struct UiRig {
    std::unique_ptr<zn::Engine> engine;
    zn::UiSystem* ui = nullptr;
    explicit UiRig(int panels = 10) {
        zn::EngineConfig cfg;
        cfg.contentDir = ZN_SOURCE_DIR "/content";
        cfg.headless = true;
        engine = std::make_unique<zn::Engine>(cfg);
        engine->addSystem(std::make_unique<zn::Input>());
        ui = engine->addSystem(std::make_unique<zn::UiSystem>());
        const std::string path = std::filesystem::temp_directory_path() / "zn-bench-ui.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before loadFileNow reads it.
        std::ofstream(path) << hudScene(panels);
        std::string err;
        // A constructor has no result to return, so a failed load throws with the loader's
        // message.
        if (!engine->scenes().loadFileNow(path, 2, &err)) throw std::runtime_error(err);
        engine->frame(1 / 60.f);
    }
    // Builds the tree afresh before counting, so callers use it after their timed loop. The canvas
    // must be in the tree: the count is unsigned and would wrap round from zero.
    size_t elements() {
        zn::ui::uiTree().build();
        return zn::ui::uiTree().nodes.size() - 1;  // less the canvas
    }
};

void BM_UiLayoutAndTriangles200(benchmark::State& state) {
    UiRig rig;
    for (auto _ : state) {
        // Nothing in the scene changes between iterations, so this is the cost of a HUD that
        // stands still.
        rig.ui->buildFrame();
        benchmark::DoNotOptimize(rig.ui->mesh().vertices.data());
    }
    state.counters["elements"] = double(rig.elements());
    state.counters["vertices"] = double(rig.ui->mesh().vertices.size());
}
BENCHMARK(BM_UiLayoutAndTriangles200)->Unit(benchmark::kMicrosecond);

// Ten counters rewritten every frame, as the HUD does.
void BM_UiLayoutAndTriangles200ChangingTexts(benchmark::State& state) {
    UiRig rig;
    std::vector<zn::Text*> counters;
    // Looked up once before the loop, so the search is not timed. The pointers stay good because
    // the rig keeps the scene loaded throughout.
    for (zn::Text* t : rig.engine->scenes().active()->findComponents<zn::Text>())
        if (t->object().name == "Count") counters.push_back(t);
    int n = 0;
    for (auto _ : state) {
        ++n;
        // The modulo keeps the number to one or two digits while still giving a new string each
        // time: 99 gives "99/10", 100 gives "0/10". Making the string is part of the measured
        // time.
        for (zn::Text* t : counters) t->text = std::to_string(n % 100) + "/10";
        rig.ui->buildFrame();
        benchmark::DoNotOptimize(rig.ui->mesh().vertices.data());
    }
    state.counters["changing"] = double(counters.size());
}
BENCHMARK(BM_UiLayoutAndTriangles200ChangingTexts)->Unit(benchmark::kMicrosecond);

void BM_UiRaycast200(benchmark::State& state) {
    UiRig rig;
    float x = 0;
    for (auto _ : state) {
        // Sweeps the ray across the screen so that successive casts meet different elements: 37,
        // 74 and on to 1406, which is past 1400 and sends x back to 0.
        x = x > 1400 ? 0 : x + 37;
        benchmark::DoNotOptimize(zn::uiRaycast({x, 200}));
    }
}
BENCHMARK(BM_UiRaycast200)->Unit(benchmark::kMicrosecond);

// A whole headless engine frame: the buttons' updates, layout and triangles.
void BM_EngineFrameWithUi200(benchmark::State& state) {
    UiRig rig;
    for (auto _ : state) rig.engine->frame(1 / 60.f);
}
BENCHMARK(BM_EngineFrameWithUi200)->Unit(benchmark::kMicrosecond);

// With GL on the offscreen driver: the CPU side of drawing (upload, draw calls, and the
// software driver's triangle binning, which runs on the calling thread). Its rasterising
// threads are not counted; glFinish keeps frames apart. Argument: panels of 21 elements.
void BM_UiRender200Gl(benchmark::State& state) {
    // SDL picks its video driver during initialisation, so the hint has to come first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) { state.SkipWithError("no video"); return; }
    // Context attributes apply only to windows and contexts created after they are set.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* win = SDL_CreateWindow("bench", 0, 0, 1444, 650, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // A missing window gives a null context too, so the one check below covers both failures.
    SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : nullptr;
    if (!ctx) { state.SkipWithError("no GL context"); return; }
    SDL_GL_MakeCurrent(win, ctx);
    glViewport(0, 0, 1444, 650);
    {
        // The rig lives in an inner block so that the engine and its UI system are destroyed while
        // the GL context still exists.
        UiRig rig(int(state.range(0)));
        // One render before the loop keeps first-use work out of the timing, and glFinish waits
        // until its drawing is done.
        rig.ui->render();
        glFinish();
        for (auto _ : state) {
            rig.ui->render();
            state.PauseTiming();
            // Waits with the clock stopped, so the next iteration does not start with this one's
            // drawing still queued.
            glFinish();
            state.ResumeTiming();
        }
        state.counters["drawCalls"] = rig.ui->lastDrawCalls();
        state.counters["elements"] = double(rig.elements());
    }
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(win);
}
// One panel against ten shows how the cost grows with the number of elements.
BENCHMARK(BM_UiRender200Gl)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
