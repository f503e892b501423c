#pragma once
// Component types by name: how to make one, its fields and its operations.
//
//   void GameManager::describe(Type<GameManager>& t) {
//       t.field("levelEnemies", &GameManager::levelEnemies)
//        .op("EnemyKilled", &GameManager::EnemyKilled)
//        .op("LevelComplete", &GameManager::LevelComplete);   // a Sequence: starts by name
//   }
//   ZN_COMPONENT(GameManager)
//
// The scene loader, action lists, delayed calls, sequences started by name, the
// developer overlay and the test scripts all go through this registry.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace zn {

// A value that does not fit its field or argument; the loader adds file, object and field.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A float curve with linear segments between keys (time, value), clamped at both ends.
struct Curve {
    std::vector<std::pair<float, float>> keys;
    float evaluate(float t) const;
    float endTime() const { return keys.empty() ? 0 : keys.back().first; }
};

// A template by name (content/templates/NAME.json); copied with Scene::instantiate.
struct Prefab {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};

// One entry of an action list: call `operation` on the `component` type of `target`.
// The component "Object" stands for the object itself (SetActive, Destroy).
struct Action {
    Object* target = nullptr;
    std::string component;
    std::string operation;
    Value argument;  // null for none; scene bindings pass at most one
};
using ActionList = std::vector<Action>;
void runActions(const ActionList& actions);

// What reading a field needs from its surroundings.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // Assigns the object with this id, now or once the whole scene is built.
    virtual void objectRef(const std::string& id, std::function<void(Object*)> assign) = 0;
    virtual bool prefabExists(const std::string& name) = 0;
};

// Values set from code, scripts and the developer overlay (Component::set): an object is
// given as an Object* or by the name or path of a scene object, found at once; a template
// name is checked by the template check that engine/data installs.
ReadContext& immediateValues();
using TemplateCheck = bool (*)(const std::string& name);
void installTemplateCheck(TemplateCheck check);

// Maps objects of a copied tree to their copies; others map to themselves.
using RemapFn = std::function<Object*(Object*)>;

// Enumerations read from scene files by name or by number: ZN_ENUM(MyEnum, "A", "B")
// numbers the names from 0; ZN_ENUM_VALUES(MyEnum, {"A", 1}, {"B", 5}) gives numbers.
template <class E> struct EnumInfo;
using EnumItems = std::vector<std::pair<std::string, int>>;
EnumItems enumItemsFromNames(std::initializer_list<const char*> names);
#define ZN_ENUM(E, ...)                                                                       \
    template <> struct zn::EnumInfo<E> {                                                      \
        static const ::zn::EnumItems& items() {                                               \
            static const ::zn::EnumItems v = ::zn::enumItemsFromNames({__VA_ARGS__});        \
            return v;                                                                         \
        }                                                                                     \
    };
#define ZN_ENUM_VALUES(E, ...)                                                                \
    template <> struct zn::EnumInfo<E> {                                                      \
        static const ::zn::EnumItems& items() {                                               \
            static const ::zn::EnumItems v = {__VA_ARGS__};                                   \
            return v;                                                                         \
        }                                                                                     \
    };
std::string enumName(const EnumItems& items, int value);

// --- conversions between Value and C++ field types -------------------------------------

namespace detail {
[[noreturn]] void typeMismatch(const char* expected, const Value& got);
float readFloat(const Value& v);
// An integer field or argument: a number within int's range (fractions truncate), else a
// FieldError naming the value.
int readInt(const Value& v);
Vec3 readVec(const Value& v, int n, Vec3 fallback = {});
Quat readRotation(const Value& v);
Color readColor(const Value& v);
Curve readCurve(const Value& v);
int readEnum(const Value& v, const EnumItems& items);
Value writeVec(const float* p, int n);
Value objectName(const Object* o);
// Resolves an object by name or "Parent/Child" path in the running scenes (for scripts).
Object* findObjectForCall(const std::string& path);
void readAction(const Value& v, Action& a, ReadContext& ctx);
Value writeAction(const Action& a);
}  // namespace detail

template <class M, class = void> struct FieldTraits;  // unsupported types fail to compile

template <> struct FieldTraits<bool> {
    static void read(const Value& v, bool& m, ReadContext&) {
        if (v.isBool()) m = v.asBool();
        else if (v.isInt()) m = v.asInt() != 0;
        else detail::typeMismatch("bool", v);
    }
    static Value write(bool m) { return m; }
};
template <> struct FieldTraits<int> {
    static void read(const Value& v, int& m, ReadContext&) {
        m = detail::readInt(v);
    }
    static Value write(int m) { return m; }
};
template <> struct FieldTraits<float> {
    static void read(const Value& v, float& m, ReadContext&) { m = detail::readFloat(v); }
    static Value write(float m) { return m; }
};
template <> struct FieldTraits<std::string> {
    static void read(const Value& v, std::string& m, ReadContext&) {
        if (!v.isString()) detail::typeMismatch("string", v);
        m = v.asString();
    }
    static Value write(const std::string& m) { return m; }
};
template <> struct FieldTraits<Vec2> {
    static void read(const Value& v, Vec2& m, ReadContext&) { m = Vec2(detail::readVec(v, 2)); }
    static Value write(const Vec2& m) { return detail::writeVec(&m.x, 2); }
};
template <> struct FieldTraits<Vec3> {
    static void read(const Value& v, Vec3& m, ReadContext&) { m = detail::readVec(v, 3); }
    static Value write(const Vec3& m) { return detail::writeVec(&m.x, 3); }
};
template <> struct FieldTraits<Quat> {  // Euler degrees [x, y, z] in files
    static void read(const Value& v, Quat& m, ReadContext&) { m = detail::readRotation(v); }
    static Value write(const Quat& m) { Vec3 e = toEulerDegrees(m); return detail::writeVec(&e.x, 3); }
};
template <> struct FieldTraits<Color> {
    static void read(const Value& v, Color& m, ReadContext&) { m = detail::readColor(v); }
    static Value write(const Color& m) { return detail::writeVec(&m.r, 4); }
};
template <> struct FieldTraits<Curve> {
    static void read(const Value& v, Curve& m, ReadContext&) { m = detail::readCurve(v); }
    static Value write(const Curve& m) {
        ValueList l;
        for (auto [t, y] : m.keys) l.push_back(ValueList{t, y});
        return l;
    }
};
template <> struct FieldTraits<Prefab> {
    static void read(const Value& v, Prefab& m, ReadContext& ctx) {
        if (v.isNull()) { m = {}; return; }
        if (!v.isString()) detail::typeMismatch("template name", v);
        if (!ctx.prefabExists(v.asString())) throw FieldError("no template named \"" + v.asString() + "\"");
        m.name = v.asString();
    }
    static Value write(const Prefab& m) { return m.name.empty() ? Value() : Value(m.name); }
    static bool empty(const Prefab& m) { return m.name.empty(); }
};
template <> struct FieldTraits<Object*> {
    static void read(const Value& v, Object*& m, ReadContext& ctx) {
        if (v.isNull()) { m = nullptr; return; }
        if (v.isObject()) { m = v.asObject(); return; }
        if (!v.isString()) detail::typeMismatch("object id", v);
        Object** slot = &m;
        ctx.objectRef(v.asString(), [slot](Object* o) { *slot = o; });
    }
    static Value write(const Object* m) { return detail::objectName(m); }
    static void remap(Object*& m, const RemapFn& f) { if (m) m = f(m); }
    static bool empty(const Object* m) { return m == nullptr; }
};
// A reference to a component: the file names the object; the component of the field's
// type on it is taken.
template <class C>
struct FieldTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void read(const Value& v, C*& m, ReadContext& ctx) {
        if (v.isNull()) { m = nullptr; return; }
        if (v.isObject()) { m = v.asObject() ? v.asObject()->template getComponent<C>() : nullptr; return; }
        if (!v.isString()) detail::typeMismatch("object id", v);
        C** slot = &m;
        std::string id = v.asString();
        ctx.objectRef(id, [slot, id](Object* o) {
            *slot = o ? o->template getComponent<C>() : nullptr;
            if (o && !*slot) throw FieldError("object \"" + id + "\" has no component of the field's type");
        });
    }
    static Value write(const C* m) { return detail::objectName(m ? &m->object() : nullptr); }
    static bool empty(const C* m) { return m == nullptr; }
    static void remap(C*& m, const RemapFn& f) {
        if (!m) return;
        Object* o = f(&m->object());
        if (!o) {
            m = nullptr;
            return;
        }
        if (o != &m->object()) {
            // The copy holds the same component at the same position.
            const auto& src = m->object().components();
            for (size_t i = 0; i < src.size(); ++i)
                if (src[i].get() == m) { m = static_cast<C*>(o->components()[i].get()); return; }
        }
    }
};
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(const Value& v, E& m, ReadContext&) { m = E(detail::readEnum(v, EnumInfo<E>::items())); }
    static Value write(E m) { return enumName(EnumInfo<E>::items(), int(m)); }
};
template <> struct FieldTraits<Action> {
    static void read(const Value& v, Action& m, ReadContext& ctx) { detail::readAction(v, m, ctx); }
    static Value write(const Action& m) { return detail::writeAction(m); }
    static void remap(Action& m, const RemapFn& f) {
        if (m.target) m.target = f(m.target);
        if (m.argument.isObject() && m.argument.asObject()) m.argument = Value(f(m.argument.asObject()));
    }
};
template <class X> struct FieldTraits<std::vector<X>> {
    static void read(const Value& v, std::vector<X>& m, ReadContext& ctx) {
        if (!v.isList()) detail::typeMismatch("list", v);
        m.clear();
        m.resize(v.asList().size());  // sized before any element registers a reference slot
        for (size_t i = 0; i < m.size(); ++i) {
            if constexpr (std::is_same_v<X, bool>) {
                bool b = false;
                FieldTraits<bool>::read(v.asList()[i], b, ctx);
                m[i] = b;
            } else {
                FieldTraits<X>::read(v.asList()[i], m[i], ctx);
            }
        }
    }
    static Value write(const std::vector<X>& m) {
        ValueList l;
        for (const auto& x : m) l.push_back(FieldTraits<X>::write(x));
        return l;
    }
    static void remap(std::vector<X>& m, const RemapFn& f) {
        if constexpr (requires(X& x) { FieldTraits<X>::remap(x, f); })
            for (auto& x : m) FieldTraits<X>::remap(x, f);
    }
    // An empty list, or a list of references with an empty one in it.
    static bool empty(const std::vector<X>& m) {
        if (m.empty()) return true;
        if constexpr (requires(const X& x) { FieldTraits<X>::empty(x); })
            for (const auto& x : m)
                if (FieldTraits<X>::empty(x)) return true;
        return false;
    }
};

// Arguments of operations called by name.
template <class A> struct ArgTraits {
    using D = std::decay_t<A>;
    static D from(const Value& v) {
        if constexpr (std::is_same_v<D, Object*>) {
            if (v.isNull()) return nullptr;
            if (v.isObject()) return v.asObject();
            if (!v.isString()) detail::typeMismatch("object name", v);
            Object* o = detail::findObjectForCall(v.asString());
            if (!o) throw FieldError("no object named \"" + v.asString() + "\"");
            return o;
        } else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Component, std::remove_pointer_t<D>>) {
            Object* o = ArgTraits<Object*>::from(v);
            return o ? o->template getComponent<std::remove_pointer_t<D>>() : nullptr;
        } else {
            struct NoContext : ReadContext {
                void objectRef(const std::string&, std::function<void(Object*)>) override {
                    throw FieldError("object arguments are not taken here");
                }
                bool prefabExists(const std::string&) override { return true; }
            } ctx;
            D d{};
            FieldTraits<D>::read(v, d, ctx);
            return d;
        }
    }
};

// --- type descriptions --------------------------------------------------------------

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Value&, ReadContext&)> read;
    std::function<Value(const Component&)> write;
    std::function<void(const Component& from, Component& to)> copy;
    std::function<void(Component&, const RemapFn&)> remap;  // empty when no references
    // Reference and list fields: whether the field holds nothing (a null reference, an
    // empty template name, an empty list or a list with an empty reference in it).
    std::function<bool(const Component&)> isEmpty;
    // A required field must not be left empty by a loaded scene: what the component needs
    // it for, and for "required when", the condition (empty: always required).
    bool required = false;
    std::string requiredWhy;
    std::function<bool(const Component&)> requiredIf;
    // Whether this component, as loaded, leaves this required field empty.
    bool missing(const Component& c) const { return required && isEmpty(c) && (!requiredIf || requiredIf(c)); }
    bool holdsTemplate = false;  // a Prefab field: the template it names is copied at run time
};

struct OpInfo {
    std::string name;
    int arity = 0;
    bool sequence = false;  // returns a Sequence: calling it starts it under this name
    // Throws FieldError when an argument does not fit.
    std::function<Value(Component&, const ValueList&)> call;
};

// A rule over a component's settings, tested once the file that holds it is built and its
// references resolved. `problem` returns what is wrong, empty when the settings are good; the
// loader fails with the file, the object and `field` named.
struct CheckInfo {
    std::string field;
    std::function<std::string(const Component&)> problem;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<CheckInfo> checks;
    const FieldInfo* field(const std::string& n) const;
    const OpInfo* op(const std::string& n) const;
};

template <class T> class Type {
public:
    explicit Type(TypeInfo& info) : info_(info) {}

    // Members of a base class of T register the same way.
    template <class M, class B>
        requires std::is_base_of_v<B, T>
    Type& field(const char* name, M B::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](Component& c, const Value& v, ReadContext& ctx) {
            FieldTraits<M>::read(v, self(c).*member, ctx);
        };
        f.write = [member](const Component& c) { return FieldTraits<M>::write(self(c).*member); };
        f.copy = [member](const Component& from, Component& to) { self(to).*member = self(from).*member; };
        if constexpr (requires(M& m, const RemapFn& fn) { FieldTraits<M>::remap(m, fn); })
            f.remap = [member](Component& c, const RemapFn& fn) { FieldTraits<M>::remap(self(c).*member, fn); };
        if constexpr (requires(const M& m) { FieldTraits<M>::empty(m); })
            f.isEmpty = [member](const Component& c) { return FieldTraits<M>::empty(self(c).*member); };
        f.holdsTemplate = std::is_same_v<M, Prefab>;
        last_ = replaceOrAdd(info_.fields, std::move(f));
        return *this;
    }

    // Marks the field just added as one a scene must fill: a scene that leaves it empty
    // fails to load (a warning in a windowed build). `why` says what needs it.
    //   t.field("nose", &UIController::nose).required("character 1 wears the nose");
    Type& required(const char* why) { return requiredWhen(why, nullptr); }
    // Required only while `when` holds for the loaded component, e.g. the cutscene root
    // when the level opens with its cutscene.
    Type& requiredWhen(const char* why, std::function<bool(const T&)> when) {
        if (!last_ || !last_->isEmpty)
            throw std::logic_error(info_.name + ": only reference and list fields can be required");
        last_->required = true;
        last_->requiredWhy = why;
        if (when) last_->requiredIf = [when](const Component& c) { return when(self(c)); };
        else last_->requiredIf = nullptr;
        return *this;
    }

    // A value shared by every component of the type (a static member), read and set
    // through any one of them like a field.
    template <class M> Type& shared(const char* name, M* variable) {
        FieldInfo f;
        f.name = name;
        f.read = [variable](Component&, const Value& v, ReadContext& ctx) { FieldTraits<M>::read(v, *variable, ctx); };
        f.write = [variable](const Component&) { return FieldTraits<M>::write(*variable); };
        f.copy = [](const Component&, Component&) {};
        replaceOrAdd(info_.fields, std::move(f));
        return *this;
    }

    template <class R, class B, class... A>
        requires std::is_base_of_v<B, T>
    Type& op(const char* name, R (B::*method)(A...)) {
        OpInfo o;
        o.name = name;
        o.arity = int(sizeof...(A));
        o.sequence = std::is_same_v<R, Sequence>;
        std::string opName = name;
        o.call = [method, opName](Component& c, const ValueList& args) -> Value {
            if (args.size() != sizeof...(A))
                throw FieldError(opName + " takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                                 std::to_string(args.size()));
            return invokeWith(self(c), method, opName, args, std::index_sequence_for<A...>{});
        };
        replaceOrAdd(info_.ops, std::move(o));
        return *this;
    }

    // A load-time rule over the settings of `field` (see CheckInfo):
    //   t.check("Targets", [](const FollowList& f) { return f.Targets.empty() ? "a route needs points" : ""; });
    template <class F>
        requires std::is_invocable_r_v<std::string, F, const T&>
    Type& check(const char* field, F problem) {
        info_.checks.push_back({field, [problem](const Component& c) { return std::string(problem(self(c))); }});
        return *this;
    }

    // Takes over the fields and operations of a base class's describe.
    template <class B> Type& inherit() {
        Type<B> base(info_);
        B::describe(base);
        return *this;
    }

private:
    template <class> friend class Type;
    static T& self(Component& c) { return static_cast<T&>(c); }
    static const T& self(const Component& c) { return static_cast<const T&>(c); }

    template <class R, class B, class... A, size_t... I>
    static Value invokeWith(T& obj, R (B::*method)(A...), const std::string& name, const ValueList& args,
                            std::index_sequence<I...>) {
        if constexpr (std::is_same_v<R, Sequence>) {
            Sequence s = (obj.*method)(ArgTraits<A>::from(args[I])...);
            return int64_t(obj.startSequence(std::move(s), name).id);
        } else if constexpr (std::is_void_v<R>) {
            (obj.*method)(ArgTraits<A>::from(args[I])...);
            return {};
        } else {
            R r = (obj.*method)(ArgTraits<A>::from(args[I])...);
            if constexpr (requires { FieldTraits<std::decay_t<R>>::write(r); })
                return FieldTraits<std::decay_t<R>>::write(r);
            else
                return {};
        }
    }

    template <class X> static X* replaceOrAdd(std::vector<X>& list, X item) {
        for (auto& x : list)
            if (x.name == item.name) { x = std::move(item); return &x; }
        list.push_back(std::move(item));
        return &list.back();
    }

    TypeInfo& info_;
    FieldInfo* last_ = nullptr;  // the field the next required() applies to
};

class TypeRegistry {
public:
    static TypeRegistry& get();
    TypeInfo& add(const std::string& name, std::type_index cppType, std::function<std::unique_ptr<Component>()> create);
    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(std::type_index cppType) const;
    std::vector<const TypeInfo*> all() const;
    // Creates a component of a registered type, with its type set.
    std::unique_ptr<Component> create(const std::string& name) const;
    // Sets the type of a component made directly (addComponent<T>).
    static void assignType(Component& c);

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

template <class T> struct Registrar {
    explicit Registrar(const char* name) {
        TypeInfo& info = TypeRegistry::get().add(name, typeid(T), [] { return std::make_unique<T>(); });
        if constexpr (requires(Type<T>& t) { T::describe(t); }) {
            Type<T> t(info);
            T::describe(t);
        }
    }
};

#define ZN_CONCAT_INNER(a, b) a##b
#define ZN_CONCAT(a, b) ZN_CONCAT_INNER(a, b)
// Registers a component type under its class name; ZN_COMPONENT_NAMED for another name.
#define ZN_COMPONENT(T) static ::zn::Registrar<T> ZN_CONCAT(zn_registrar_, __LINE__)(#T);
#define ZN_COMPONENT_NAMED(T, NAME) static ::zn::Registrar<T> ZN_CONCAT(zn_registrar_, __LINE__)(NAME);

}  // namespace zn
