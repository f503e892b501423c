#include "engine/audio/AudioClip.h"

#include <map>
#include <mutex>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace zn {
namespace {
// Every library clip, made together the first time any clip is asked for.
const std::map<std::string, std::shared_ptr<const ClipData>>& library() {
    static const std::map<std::string, std::shared_ptr<const ClipData>> lib = [] {
        std::map<std::string, std::shared_ptr<const ClipData>> m;
        for (const std::string& n : synth::clipNames()) {
            synth::Generated g = synth::generate(n);
            auto d = std::make_shared<ClipData>();
            d->name = n;
            d->rate = synth::kRate;
            d->samples = std::move(g.samples);
            d->loop = g.loop;
            m[n] = std::move(d);
        }
        return m;
    }();
    return lib;
}
}  // namespace

AudioClip AudioClip::named(const std::string& name) {
    auto it = library().find(name);
    if (it == library().end()) {
        logWarn("no audio clip named \"", name, "\"");
        return {};
    }
    return AudioClip(it->second);
}

bool AudioClip::exists(const std::string& name) { return library().count(name) > 0; }

const std::vector<std::string>& AudioClip::names() { return synth::clipNames(); }

const std::string& AudioClip::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

}  // namespace zn
