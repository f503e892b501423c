#pragma once
// Screenshots on the K key: "Screenshot"N".png" at four times the render size, numbered
// on from the "Screenshot" preference so a restart never overwrites an earlier one.
// Written to the platform's pictures folder for the game; headless runs write them to
// the data folder.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class CaptureScreen : public Component {
public:
    static void describe(Type<CaptureScreen>& t);

    int num = 1;  // number of the next screenshot

    static constexpr int kSuperSize = 4;

    void Start() override;
    void Update() override;
    // Saves the next screenshot; false when this run draws nothing to save.
    bool Capture();

    // Where screenshots go: $XDG_PICTURES_DIR/zanter, else ~/Pictures/zanter; the data
    // folder in a headless run or when neither can be made.
    static std::string folder();
    static std::string fileName(int number);  // "Screenshot" + number + ".png"
};

}  // namespace zn
