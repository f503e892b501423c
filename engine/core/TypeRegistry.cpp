/*
 * Holds the process-wide table of component types, converts data values to and from C++ field
 * types, and runs lists of named actions. Registration fills the table first; components are then
 * created from it, and action targets, fields and operations are looked up by name. The readers
 * throw FieldError for a value that does not fit, and reach objects and templates only through a
 * ReadContext, so one conversion serves both immediate and deferred lookup. An action's component
 * and operation are checked when it is read, its target and the component on it only when it runs.
 */
#include "engine/core/TypeRegistry.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace zn {

// --- registry -------------------------------------------------------------------------

TypeRegistry& TypeRegistry::get() {
    // Built on the first call, so registrars in other source files can use it during static
    // initialisation, whatever order they run in.
    static TypeRegistry r;
    return r;
}

TypeInfo& TypeRegistry::add(const std::string& name, std::type_index cppType,
                            std::function<std::unique_ptr<Component>()> create) {
    for (auto& t : types_)
        if (t->name == name) {
            // The existing entry is updated in place, so pointers to it stay valid and its fields
            // and operations remain until a new description replaces them by name.
            logWarn("component type ", name, " registered twice; the later one wins");
            t->cppType = cppType;
            t->create = std::move(create);
            return *t;
        }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = cppType;
    info->create = std::move(create);
    // Entries are held by pointer because components and callers keep TypeInfo addresses, which
    // must survive growth of the vector.
    types_.push_back(std::move(info));
    return *types_.back();
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

// Matches the exact C++ type, not a base class. If one class is registered under two names, the
// earlier registration is found.
const TypeInfo* TypeRegistry::find(std::type_index cppType) const {
    for (auto& t : types_)
        if (t->cppType == cppType) return t.get();
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

// Returns null for an unknown name. The type is set from the entry already found, so it is the one
// asked for even when the class has several names.
std::unique_ptr<Component> TypeRegistry::create(const std::string& name) const {
    const TypeInfo* t = find(name);
    if (!t) return nullptr;
    auto c = t->create();
    c->type_ = t;
    return c;
}

// Leaves the type null when the component's class is not registered.
void TypeRegistry::assignType(Component& c) { c.type_ = get().find(typeid(c)); }

// The result points into the fields vector, so adding another field may invalidate it.
const FieldInfo* TypeInfo::field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(const std::string& n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

// --- curves and enums -----------------------------------------------------------------

float Curve::evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        // With keys (0, 0) and (2, 10), t = 0.5 gives 0 + 10 * 0.5 / 2 = 2.5. Two keys at one time
        // make a step: with (0, 0), (1, 5), (1, 9), (2, 9), t = 1 gives 5 and anything just later
        // starts from 9.
        if (t <= keys[i].first) {
            auto [t0, v0] = keys[i - 1];
            auto [t1, v1] = keys[i];
            return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
        }
    }
    return keys.back().second;
}

EnumItems enumItemsFromNames(std::initializer_list<const char*> names) {
    EnumItems out;
    int i = 0;
    for (const char* n : names) out.push_back({n, i++});
    return out;
}

// A value without a name is written as its number in text; the first name wins when several share
// a value.
std::string enumName(const EnumItems& items, int value) {
    for (auto& [n, v] : items)
        if (v == value) return n;
    return std::to_string(value);
}

// --- value conversions ----------------------------------------------------------------

namespace detail {

void typeMismatch(const char* expected, const Value& got) {
    throw FieldError(str("expected ", expected, ", got ", got.kindName()));
}

float readFloat(const Value& v) {
    if (!v.isNumber()) typeMismatch("number", v);
    const double d = v.asNumber();
    // Checked before narrowing: 1e39 is finite as a double but beyond float's range. NaN and
    // infinity are refused too.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        throw FieldError(str(d, " is out of range for a number field"));
    return float(d);
}

int readInt(const Value& v) {
    if (!v.isNumber()) typeMismatch("integer", v);
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // The bounds for fractional numbers are one wider and exclusive because the fraction is
    // dropped: 2147483647.5 still fits as 2147483647, while 2147483648.0 does not.
    const bool fits = v.isInt() ? v.asInt() >= lo && v.asInt() <= hi
                                : std::isfinite(v.asNumber()) && v.asNumber() > double(lo) - 1.0 && v.asNumber() < double(hi) + 1.0;
    if (!fits)
        throw FieldError(str(v.isInt() ? str(v.asInt()) : str(v.asNumber()), " is out of range for an integer (", lo, "..", hi, ")"));
    return int(v.asInt());
}

// The list must have exactly n entries. With n = 2, z keeps the fallback's value.
Vec3 readVec(const Value& v, int n, Vec3 fallback) {
    if (!v.isList() || int(v.asList().size()) != n) typeMismatch(n == 2 ? "[x, y]" : "[x, y, z]", v);
    Vec3 out = fallback;
    for (int i = 0; i < n; ++i) out[i] = readFloat(v.asList()[i]);
    return out;
}

Quat readRotation(const Value& v) {
    if (v.isList() && v.asList().size() == 4) {  // [x, y, z, w]
        const auto& l = v.asList();
        // Quat takes w first, hence l[3] in front. Normalising lets files give any non-zero
        // length: [0, 0, 0, 2] becomes the identity rotation.
        return glm::normalize(Quat(readFloat(l[3]), readFloat(l[0]), readFloat(l[1]), readFloat(l[2])));
    }
    return eulerDegrees(readVec(v, 3));
}

Color readColor(const Value& v) {
    if (v.isString()) {
        const std::string& s = v.asString();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            const unsigned long n = std::strtoul(s.c_str() + 1, &end, 16);
            // Parsing stops at the first character that is not a hex digit, so reaching the
            // terminator shows that the whole text was read.
            if (end && *end == 0) {
                // The length decides the layout: "#ff8000" gives 1, 128/255 (about 0.502), 0 and
                // alpha 1; nine characters shift each channel up by eight bits to make room for
                // alpha.
                if (s.size() == 7)
                    return {((n >> 16) & 255) / 255.f, ((n >> 8) & 255) / 255.f, (n & 255) / 255.f, 1};
                return {((n >> 24) & 255) / 255.f, ((n >> 16) & 255) / 255.f, ((n >> 8) & 255) / 255.f,
                        (n & 255) / 255.f};
            }
        }
        throw FieldError("colour text must be #rrggbb or #rrggbbaa, got \"" + s + "\"");
    }
    if (!v.isList() || v.asList().size() < 3 || v.asList().size() > 4) typeMismatch("[r, g, b] or [r, g, b, a]", v);
    const auto& l = v.asList();
    // List channels are not clamped, so values above 1 pass through; a missing alpha means 1.
    return {readFloat(l[0]), readFloat(l[1]), readFloat(l[2]), l.size() == 4 ? readFloat(l[3]) : 1.0f};
}

Curve readCurve(const Value& v) {
    if (!v.isList()) typeMismatch("list of [time, value]", v);
    Curve c;
    for (auto& k : v.asList()) {
        if (!k.isList() || k.asList().size() != 2) typeMismatch("[time, value]", k);
        c.keys.push_back({readFloat(k.asList()[0]), readFloat(k.asList()[1])});
    }
    // Curve::evaluate searches forward and relies on this order. Equal times are allowed, and so
    // is an empty list, which evaluates to 0.
    for (size_t i = 1; i < c.keys.size(); ++i)
        if (c.keys[i].first < c.keys[i - 1].first) throw FieldError("curve keys must be in time order");
    return c;
}

int readEnum(const Value& v, const EnumItems& items) {
    if (v.isString()) {
        for (auto& [n, val] : items)
            if (n == v.asString()) return val;
        std::string known;
        for (auto& [n, val] : items) known += (known.empty() ? "" : ", ") + n;
        throw FieldError("\"" + v.asString() + "\" is not one of " + known);
    }
    // A number must belong to an item: with values 1 and 5, 3 is refused.
    if (v.isInt()) {
        for (auto& [n, val] : items)
            if (val == v.asInt()) return val;
        throw FieldError(str(v.asInt(), " is not a value of the enumeration"));
    }
    typeMismatch("enumeration name or number", v);
}

// p must point to n floats in a row, such as the address of a vector's first member.
Value writeVec(const float* p, int n) {
    ValueList l;
    for (int i = 0; i < n; ++i) l.push_back(double(p[i]));
    return l;
}

Value objectName(const Object* o) { return o ? Value(o->name) : Value(); }

Object* findObjectForCall(const std::string& path) {
    if (!Engine::exists()) return nullptr;
    // A live object before an inactive one of the same name: a copy made at run time shares
    // its template's name, and the script means the copy.
    if (Object* live = Engine::current().scenes().find(path, false)) return live;
    return Engine::current().scenes().find(path, true);
}
}  // namespace detail

namespace {
TemplateCheck templateCheck = nullptr;  // constant-initialised: set before any registration runs

struct ImmediateValues : ReadContext {
    // Calls assign before returning, so the slot it writes need only outlive this call.
    void objectRef(const std::string& id, std::function<void(Object*)> assign) override {
        Object* o = detail::findObjectForCall(id);
        if (!o) throw FieldError("no object named \"" + id + "\"");
        assign(o);
    }
    // Until a check is installed, every template name is accepted.
    bool prefabExists(const std::string& name) override { return !templateCheck || templateCheck(name); }
};
}  // namespace

ReadContext& immediateValues() {
    static ImmediateValues ctx;
    return ctx;
}

void installTemplateCheck(TemplateCheck check) { templateCheck = check; }

namespace detail {

// Fills a as it goes, so a FieldError can leave it partly written.
void readAction(const Value& v, Action& a, ReadContext& ctx) {
    if (!v.isMap()) typeMismatch("action {target, component, operation, argument}", v);
    const Value* target = v.find("target");
    const Value* comp = v.find("component");
    const Value* op = v.find("operation");
    if (!comp || !comp->isString() || !op || !op->isString())
        throw FieldError("an action needs \"component\" and \"operation\" texts");
    a.component = comp->asString();
    a.operation = op->asString();
    if (a.component == "Object") {
        if (a.operation != "SetActive" && a.operation != "Destroy")
            throw FieldError("the object itself has only SetActive and Destroy, not " + a.operation);
    } else {
        const TypeInfo* t = TypeRegistry::get().find(a.component);
        if (!t) throw FieldError("no component type named " + a.component);
        if (!t->op(a.operation)) throw FieldError(a.component + " has no operation " + a.operation);
    }
    if (const Value* arg = v.find("argument")) {
        if (const Value* ref = arg->find("object")) {
            if (!ref->isString()) typeMismatch("object id", *ref);
            // The context may assign only after the scene is built, so the Action must stay at
            // this address until then; the list reader sizes its vector first for that reason.
            Action* slot = &a;
            ctx.objectRef(ref->asString(), [slot](Object* o) { slot->argument = Value(o); });
        } else {
            // Stored unconverted; whether it suits the operation's parameter is not checked here.
            a.argument = *arg;
        }
    }
    // A missing or null target leaves a.target as it was; in a new Action that is null, which
    // runActions skips with a warning.
    if (target && !target->isNull()) FieldTraits<Object*>::read(*target, a.target, ctx);
}

Value writeAction(const Action& a) {
    ValueMap m;
    m.push_back({"target", objectName(a.target)});
    m.push_back({"component", a.component});
    m.push_back({"operation", a.operation});
    if (!a.argument.isNull())
        m.push_back({"argument", a.argument.isObject() ? objectName(a.argument.asObject()) : a.argument});
    return m;
}

}  // namespace detail

// Runs in list order. A missing target or component skips only its own entry, but an exception
// from a call ends the loop and leaves the later actions unrun.
void runActions(const ActionList& actions) {
    for (const Action& a : actions) {
        if (!a.target) {
            logWarn("action ", a.component, ".", a.operation, " has no target; skipped");
            continue;
        }
        if (a.component == "Object") {
            // Without a bool argument, SetActive activates the object.
            if (a.operation == "SetActive") a.target->SetActive(a.argument.isBool() ? a.argument.asBool() : true);
            else if (a.operation == "Destroy") destroy(a.target);
            continue;
        }
        Component* c = a.target->getComponent(a.component);
        if (!c) {
            logWarn("action target ", a.target->name, " has no ", a.component, "; skipped");
            continue;
        }
        // Null stands for no argument, so the operation receives either an empty list or exactly
        // one value.
        ValueList args;
        if (!a.argument.isNull()) args.push_back(a.argument);
        c->call(a.operation, args);
    }
}

}  // namespace zn
