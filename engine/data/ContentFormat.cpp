#include "engine/data/ContentFormat.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/TypeRegistry.h"
#include "engine/data/Json.h"

namespace zn {

namespace {

constexpr std::array<std::string_view, 10> kLeadingKeys = {
    "id", "template", "type", "name", "tag", "layer", "active", "position", "rotation", "scale"};
constexpr std::array<std::string_view, 2> kTrailingKeys = {"components", "children"};

int rankOf(const std::string& key) {
    for (size_t i = 0; i < kLeadingKeys.size(); ++i)
        if (key == kLeadingKeys[i]) return int(i) - int(kLeadingKeys.size());
    for (size_t i = 0; i < kTrailingKeys.size(); ++i)
        if (key == kTrailingKeys[i]) return 1 + int(i);
    return 0;
}

Json withKeysInOrder(const Json& object) {
    std::vector<std::string> keys;
    for (auto& [k, v] : object.items()) keys.push_back(k);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::string& a, const std::string& b) { return rankOf(a) < rankOf(b); });
    Json out = Json::object();
    for (auto& k : keys) out[k] = object.at(k);
    return out;
}

// --- enumeration numbers to names ----------------------------------------------------------

bool holdsOnlyNumbers(const Json& v) {
    if (v.is_number()) return true;
    if (!v.is_array() || v.empty()) return false;
    return std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); });
}

bool holdsText(const Json& v) {
    if (v.is_string()) return true;
    return v.is_array() && !v.empty() && std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_string(); });
}

// Reads each numeric field into a fresh component of the type and writes it back: an
// enumeration field writes its name, every other kind writes the number it read.
void nameEnumerations(const std::string& typeName, Json& fields) {
    const TypeInfo* type = TypeRegistry::get().find(typeName);
    if (!type || !fields.is_object()) return;
    std::unique_ptr<Component> probe;
    for (auto& [key, value] : fields.items()) {
        const FieldInfo* field = type->field(key);
        if (!field || !holdsOnlyNumbers(value)) continue;
        if (!probe) probe = type->create();
        try {
            field->read(*probe, jsonToValue(value), immediateValues());
        } catch (const std::exception&) {
            continue;  // the loader reports it; the formatter leaves the value as it is
        }
        Json written = valueToJson(field->write(*probe));
        if (holdsText(written)) value = written;
    }
}

void canonicalObject(Json& object);

void nameEnumerationsInOverrides(Json& byType) {
    if (!byType.is_object()) return;
    for (auto& [typeName, fields] : byType.items()) nameEnumerations(typeName, fields);
}

void canonicalObject(Json& object) {
    if (!object.is_object()) return;
    object = withKeysInOrder(object);
    if (auto c = object.find("components"); c != object.end() && c->is_array())
        for (auto& component : *c)
            if (component.is_object() && component.contains("type") && component["type"].is_string()) {
                component = withKeysInOrder(component);
                nameEnumerations(component["type"].get<std::string>(), component);
            }
    if (auto o = object.find("override"); o != object.end()) nameEnumerationsInOverrides(*o);
    if (auto o = object.find("childOverrides"); o != object.end() && o->is_object())
        for (auto& [path, byType] : o->items()) nameEnumerationsInOverrides(byType);
    if (auto ch = object.find("children"); ch != object.end() && ch->is_array())
        for (auto& child : *ch) canonicalObject(child);
}

void canonicalFile(Json& root) {
    if (!root.is_object()) return;
    if (auto objs = root.find("objects"); objs != root.end() && objs->is_array()) {
        for (auto& o : *objs) canonicalObject(o);
    } else if (root.contains("components") || root.contains("children")) {
        canonicalObject(root);  // a template is one object
    }  // animators and settings are plain data: only printed
}

// --- printing --------------------------------------------------------------------------------

std::string oneLine(const Json& v) {
    if (v.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + oneLine(v[i]);
        return s + "]";
    }
    if (v.is_object()) {
        std::string s = "{";
        bool first = true;
        for (auto& [k, e] : v.items()) {
            s += (first ? "" : ", ") + Json(k).dump() + ": " + oneLine(e);
            first = false;
        }
        return s + "}";
    }
    return v.dump(-1, ' ', false, Json::error_handler_t::strict);
}

// Writes like the scenes were first written by hand: a container that fits its line stays on
// it; otherwise key/value pairs and scalars fill lines up to the width, and a list of objects
// puts each object on a line of its own. A continuation line is indented two spaces past the
// line its container started on; closing brackets follow the last element.
class Printer {
public:
    std::string text;

    void value(const Json& v) {
        const std::string flat = oneLine(v);
        if (!(v.is_array() || v.is_object()) || v.empty() || fits(flat.size() + 3)) {
            write(flat);
            return;
        }
        const int inner = lineIndent_ + 2;
        if (v.is_object()) {
            write("{");
            bool first = true;
            for (auto& [k, e] : v.items()) {
                const std::string key = Json(k).dump() + ": ";
                if (!first) {
                    write(",");
                    if (fits(key.size() + oneLine(e).size() + 4)) write(" ");
                    else newline(inner);
                }
                first = false;
                write(key);
                value(e);
            }
            write("}");
            return;
        }
        const bool onePerLine = std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_object(); });
        write("[");
        if (onePerLine) newline(inner);
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) {
                write(",");
                if (!onePerLine && fits(oneLine(v[i]).size() + 4)) write(" ");
                else newline(inner);
            }
            value(v[i]);
        }
        write("]");
    }

private:
    int column_ = 0, lineIndent_ = 0;
    bool fits(size_t n) const { return column_ + int(n) <= kLineWidth; }
    void write(const std::string& s) { text += s; column_ += int(s.size()); }
    void newline(int indent) {
        text += "\n" + std::string(size_t(indent), ' ');
        column_ = lineIndent_ = indent;
    }
};

}  // namespace

std::string formatContent(const std::string& text) {
    Json root = parseJson(text);
    canonicalFile(root);
    Printer p;
    p.value(root);
    return p.text + "\n";
}

}  // namespace zn
