/*
 * Hands out named sounds as light handles on shared sample data, and makes pitch-shifted copies on
 * request. The whole library is synthesized on first use, so that first lookup carries the full
 * cost. Library clips and shifted copies both stay in static maps and are shared by later
 * requests.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace zn {
namespace {
// Every library clip, made together the first time any clip is asked for.
const std::map<std::string, std::shared_ptr<const ClipData>>& library() {
    // Initialising a static local is thread-safe, so threads arriving together wait for one build
    // instead of starting their own.
    static const std::map<std::string, std::shared_ptr<const ClipData>> lib = [] {
        std::map<std::string, std::shared_ptr<const ClipData>> m;
        for (const std::string& n : synth::clipNames()) {
            synth::Generated g = synth::generate(n);
            auto d = std::make_shared<ClipData>();
            d->name = n;
            d->rate = synth::kRate;
            d->samples = std::move(g.samples);
            d->loop = g.loop;
            d->group = g.group;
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

AudioClip AudioClip::pitched(int cents) const {
    if (!data_ || cents == 0) return *this;
    static std::mutex lock;
    static std::map<std::pair<const ClipData*, int>, std::shared_ptr<const ClipData>> made;
    // Held while the copy is made, so two threads asking for the same clip and cents share one
    // result.
    std::lock_guard<std::mutex> hold(lock);
    auto& slot = made[{data_.get(), cents}];
    if (!slot) {
        // Read the samples faster (higher) or slower (lower), between neighbours linearly.
        const double step = std::pow(2.0, double(cents) / 1200.0);
        const std::vector<float>& in = data_->samples;
        auto d = std::make_shared<ClipData>();
        d->name = data_->name;
        d->rate = data_->rate;
        d->loop = data_->loop;
        d->group = data_->group;
        // Raising the pitch also shortens the clip. At 1200 cents step is 2, so 1001 samples
        // become 1000 / 2 + 1 = 501 and the last one reads index 1000. Clips of fewer than two
        // samples keep their size.
        const size_t count = in.size() < 2 ? in.size() : size_t(double(in.size() - 1) / step) + 1;
        d->samples.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const double at = double(i) * step;
            // The clamp keeps rounding in at from reaching past the last sample; the last sample
            // itself has no right neighbour and is copied as it is.
            const size_t k = std::min(size_t(at), in.size() - 1);
            const float f = float(at - double(k));
            d->samples[i] = k + 1 < in.size() ? in[k] + (in[k + 1] - in[k]) * f : in[k];
        }
        slot = std::move(d);
    }
    return AudioClip(slot);
}

const std::string& AudioClip::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

}  // namespace zn
