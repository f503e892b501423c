/*
 * Holds a fixed table of character colours and looks rows up by name. The table is built on the
 * first call of rigLooks and then lives until the program ends, so the references and pointers
 * handed out stay valid and callers need not copy or free them.
 */
#include "engine/anim/RigLooks.h"

namespace zn {
namespace {
Color c(float r, float g, float b) { return Color::rgb(r, g, b); }
// The table copies these shared skin tones when it is built, so the first call of rigLooks belongs
// after static initialisation.
const Color kPaint = c(0.96f, 0.94f, 0.9f);
const Color kTan = c(0.78f, 0.6f, 0.47f);
const Color kDark = c(0.45f, 0.32f, 0.24f);
}  // namespace

// Rows are filled by position, in the order of RigLook's fields: five colours, then female, clown
// and textureSet. A field inserted in the middle of the struct shifts the values after it in each
// row.
const std::vector<RigLook>& rigLooks() {
    // The six playable Zanters (1 to 5 male, 6 female), then enemies and bystanders.
    static const std::vector<RigLook> looks = {
        {"zanter1", kPaint, c(0.1f, 0.8f, 0.2f), c(0.45f, 0.15f, 0.6f), c(0.95f, 0.8f, 0.1f), c(0.85f, 0.1f, 0.1f), false, true, ""},
        {"zanter2", kPaint, c(0.15f, 0.35f, 0.95f), c(0.9f, 0.15f, 0.15f), c(0.15f, 0.2f, 0.55f), c(0.95f, 0.95f, 0.95f), false, true, ""},
        {"zanter3", kPaint, c(1.0f, 0.5f, 0.05f), c(0.1f, 0.6f, 0.3f), c(0.5f, 0.2f, 0.55f), c(0.1f, 0.1f, 0.1f), false, true, ""},
        {"zanter4", kPaint, c(1.0f, 0.4f, 0.7f), c(0.08f, 0.08f, 0.1f), c(0.8f, 0.1f, 0.15f), c(0.95f, 0.85f, 0.1f), false, true, ""},
        {"zanter5", kPaint, c(1.0f, 0.9f, 0.2f), c(0.1f, 0.55f, 0.6f), c(0.4f, 0.4f, 0.45f), c(0.6f, 0.1f, 0.6f), false, true, ""},
        {"zanter6", kPaint, c(0.8f, 0.1f, 0.6f), c(0.95f, 0.45f, 0.65f), c(0.25f, 0.1f, 0.35f), c(0.85f, 0.1f, 0.1f), true, true, ""},
        {"thug", kTan, c(0.06f, 0.05f, 0.05f), c(0.2f, 0.2f, 0.22f), c(0.15f, 0.25f, 0.45f), c(0.05f, 0.05f, 0.05f), false, false, ""},
        {"guard", kDark, c(0.05f, 0.05f, 0.05f), c(0.1f, 0.12f, 0.3f), c(0.1f, 0.1f, 0.2f), c(0.05f, 0.05f, 0.05f), false, false, ""},
        {"gunman", kTan, c(0.3f, 0.2f, 0.1f), c(0.35f, 0.2f, 0.1f), c(0.08f, 0.08f, 0.08f), c(0.2f, 0.12f, 0.05f), false, false, ""},
        {"cop", kTan, c(0.2f, 0.12f, 0.06f), c(0.2f, 0.35f, 0.7f), c(0.08f, 0.1f, 0.2f), c(0.05f, 0.05f, 0.05f), false, false, ""},
        {"pedestrian_m", kTan, c(0.35f, 0.22f, 0.1f), c(0.55f, 0.75f, 0.9f), c(0.7f, 0.62f, 0.45f), c(0.4f, 0.25f, 0.15f), false, false, ""},
        {"pedestrian_f", kDark, c(0.1f, 0.06f, 0.03f), c(0.85f, 0.2f, 0.25f), c(0.15f, 0.15f, 0.18f), c(0.1f, 0.1f, 0.1f), true, false, ""},
        {"captive", kTan, c(0.25f, 0.18f, 0.1f), c(0.85f, 0.82f, 0.72f), c(0.35f, 0.33f, 0.3f), c(0.3f, 0.22f, 0.15f), false, false, ""},
    };
    return looks;
}

const RigLook* findRigLook(const std::string& name) {
    // A linear search is enough for a table this short. The match is exact, including case, and
    // the first of two equal names would win.
    for (const RigLook& l : rigLooks())
        if (l.name == name) return &l;
    return nullptr;
}

}  // namespace zn
