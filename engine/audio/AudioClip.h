#pragma once
// A sound by name from the built-in library ("punch", "gunshot", "laugh_male", ...).
// Scene files name clips as text; a field of type AudioClip or a list of them reads so.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundGroup.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

struct ClipData {
    std::string name;
    int rate = 44100;
    std::vector<float> samples;  // mono, -1..1
    bool loop = false;           // made to repeat seamlessly
    SoundGroup group = SoundGroup::Hits;  // where the mix's loudness figures count it
    float length() const { return rate > 0 ? float(samples.size()) / float(rate) : 0.0f; }
};

class AudioClip {
public:
    AudioClip() = default;
    explicit AudioClip(std::shared_ptr<const ClipData> d) : data_(std::move(d)) {}
    // A library clip; an empty clip (logged) when there is none of that name.
    static AudioClip named(const std::string& name);
    static bool exists(const std::string& name);
    static const std::vector<std::string>& names();

    explicit operator bool() const { return data_ != nullptr; }
    const std::string& name() const;
    float length() const { return data_ ? data_->length() : 0.0f; }
    const ClipData* data() const { return data_.get(); }
    // The clip played `cents` higher (lower when negative), shorter or longer to match:
    // a few steps of this keep repeated hits from sounding mechanical. Made once per step
    // and kept; the same clip and step give the same samples.
    AudioClip pitched(int cents) const;
    bool operator==(const AudioClip& o) const { return data_ == o.data_; }

private:
    std::shared_ptr<const ClipData> data_;
};

template <> struct FieldTraits<AudioClip> {
    static void read(const Value& v, AudioClip& m, ReadContext&) {
        if (v.isNull() || (v.isString() && v.asString().empty())) { m = {}; return; }
        if (!v.isString()) detail::typeMismatch("clip name", v);
        if (!AudioClip::exists(v.asString())) throw FieldError("no audio clip named \"" + v.asString() + "\"");
        m = AudioClip::named(v.asString());
    }
    static Value write(const AudioClip& m) { return m ? Value(m.name()) : Value(); }
};

}  // namespace zn
