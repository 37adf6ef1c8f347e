// How each kind of field value is loaded, printed, copied and compared, and the
// Fields<T> builder that a type's describe() uses:
//
//   static void describe(eng::Fields<Door>& f) {
//       KC_FIELDS(f, openSpeed, handle);   // configuration: f.field("openSpeed",
//       &Door::openSpeed)... KC_STATE(f, currentAngle);         // runtime state: printed and
//       copied, refused in data f.field("speed", &Door::speed_);   // a data key that differs from
//       the member f.method("Event_Hello", &Door::Event_Hello);
//   }
#pragma once

#include <cmath>
#include <concepts>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/json_read.h"
#include "engine/core/load_context.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace eng {

class GameObject;

/// Names of an enumeration's values, for data files (which may also give the number).
template <class E>
struct EnumInfo;  // specialise with KC_ENUM

// EnumInfo is only declared for a type without KC_ENUM, so naming values there fails and the
// concept is false. KC_ENUM must therefore come before the first use of the type's FieldTraits.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumInfo<E>::values;
};

template <class T>
concept Described = requires(T& t) {
    T::describe;
};

template <class T>
const TypeInfo& structTypeInfo();

// Only declared, so a field of an unsupported type fails to compile. The second parameter, void by
// default, lets specialisations pick whole families of types through enable_if.
template <class V, class = void>
struct FieldTraits;

inline std::string joinPath(const std::string& path, std::string_view key) {
    return path + "/" + std::string(key);
}

// --- scalars --------------------------------------------------------------------------

template <>
struct FieldTraits<bool> {
    // The integers 0 and 1 are accepted as well; 1.0 counts as a floating-point number and is
    // refused, as is the string "true".
    static void load(const Json& j, bool& v, LoadContext& c, const std::string& p) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number_integer() && (j == 0 || j == 1))
            v = j.get<int>() == 1;
        else
            c.fail(p, "a boolean (true or false)");
    }
    static Json save(const bool& v) { return v; }
};

template <class I>
struct FieldTraits<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static void load(const Json& j, I& v, LoadContext& c, const std::string& p) {
        if (!integerIn(j, v))
            c.fail(p, "an integer from " + std::to_string(std::numeric_limits<I>::min()) + " to " +
                          std::to_string(std::numeric_limits<I>::max()));
    }
    static Json save(const I& v) { return v; }
};

template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static void load(const Json& j, F& v, LoadContext& c, const std::string& p) {
        if (!j.is_number()) c.fail(p, "a number");
        v = j.get<F>();
        if (!std::isfinite(v)) c.fail(p, "a finite number");
    }
    static Json save(const F& v) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static void load(const Json& j, std::string& v, LoadContext& c, const std::string& p) {
        if (!j.is_string()) c.fail(p, "a string");
        v = j.get<std::string>();
    }
    static Json save(const std::string& v) { return v; }
};

void loadFloats(const Json& j, float* out, int minCount, int maxCount, LoadContext& c,
                const std::string& p, const char* expected);

template <>
struct FieldTraits<Vec2> {
    static void load(const Json& j, Vec2& v, LoadContext& c, const std::string& p) {
        // Both numbers are written through the address of x, so x and y must stay adjacent floats
        // in that order.
        loadFloats(j, &v.x, 2, 2, c, p, "[x, y]");
    }
    static Json save(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Vec3> {
    static void load(const Json& j, Vec3& v, LoadContext& c, const std::string& p) {
        // The zeros give a two-number list its z: [1, 2] loads as (1, 2, 0), whatever v held
        // before.
        float f[3] = {0, 0, 0};
        loadFloats(j, f, 2, 3, c, p, "[x, y] or [x, y, z]");
        v = {f[0], f[1], f[2]};
    }
    static Json save(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

/// Rotations are written as a turn in degrees about the view axis, or as Euler degrees.
template <>
struct FieldTraits<Quat> {
    static void load(const Json& j, Quat& v, LoadContext& c, const std::string& p);
    static Json save(const Quat& v);
};

/// Colours as [r, g, b(, a)] in 0..1 or "#rrggbb(aa)".
template <>
struct FieldTraits<Color> {
    static void load(const Json& j, Color& v, LoadContext& c, const std::string& p);
    static Json save(const Color& v);
};

template <>
struct FieldTraits<Rect> {
    static void load(const Json& j, Rect& v, LoadContext& c, const std::string& p) {
        loadFloats(j, &v.x, 4, 4, c, p, "[x, y, width, height]");
    }
    static Json save(const Rect& v) { return Json::array({v.x, v.y, v.w, v.h}); }
};

// --- enumerations ---------------------------------------------------------------------

template <NamedEnum E>
struct FieldTraits<E> {
    static void load(const Json& j, E& v, LoadContext& c, const std::string& p) {
        // An integer is accepted only if it is one of the listed values. An unlisted one runs
        // through the loop and reaches the error below, as does an unknown name or another kind of
        // value.
        if (int n = 0; integerIn(j, n)) {
            for (auto& [name, value] : EnumInfo<E>::values)
                if (value == n) {
                    v = E(n);
                    return;
                }
        } else if (j.is_string()) {
            for (auto& [name, value] : EnumInfo<E>::values)
                if (j.get<std::string>() == name) {
                    v = E(value);
                    return;
                }
        }
        std::string names;
        for (auto& [name, value] : EnumInfo<E>::values)
            names += (names.empty() ? "" : ", ") + std::string(name);
        c.fail(p, "one of " + names + " (or its number)");
    }
    static Json save(const E& v) {
        // The first match wins, so when two names share a value the earlier one is saved. An
        // unlisted value is saved as its number.
        for (auto& [name, value] : EnumInfo<E>::values)
            if (value == int(v)) return name;
        return int(v);
    }
};

template <NamedEnum E>
const char* enumName(E v) {
    for (auto& [name, value] : EnumInfo<E>::values)
        if (value == int(v)) return name;
    return "?";
}

// --- references to scene objects -----------------------------------------------------

void loadObjectRef(const Json& j, LoadContext& c, const std::string& p,
                   std::function<bool(GameObject*)> assign, const char* expected);
Json saveObjectRef(const Object* target);

template <class T>
struct FieldTraits<Ref<T>> {
    static void load(const Json& j, Ref<T>& v, LoadContext& c, const std::string& p) {
        // The deferred action keeps this address, so the Ref must not move until the context has
        // run its deferred work.
        Ref<T>* dst = &v;
        loadObjectRef(
            j, c, p, [dst](GameObject* o) { return assign(*dst, o); },
            std::is_same_v<T, GameObject> ? "an object id"
                                          : "an id of an object carrying the component");
    }
    // A false result makes loadObjectRef report that the object lacks the component. For a null in
    // the data it is called with nullptr and the result is ignored.
    static bool assign(Ref<T>& v, GameObject* o);
    static Json save(const Ref<T>& v) {
        T* t = v.get();
        // T may be an interface that does not derive from Object; dynamic_cast then finds the
        // object behind it, which needs T to be polymorphic.
        if constexpr (std::is_base_of_v<Object, T>)
            return saveObjectRef(t);
        else
            return saveObjectRef(dynamic_cast<const Object*>(t));
    }
    // Makes references inside a copied hierarchy point at the copies. remap leads from an original
    // to its copy: if A refers to B and both were copied, A's copy refers to B's copy. A target
    // outside the copied set is not in remap, so original and copy share it, and a none reference
    // stays none.
    static void copy(const Ref<T>& src, Ref<T>& dst, const Remap& remap) {
        T* t = src.get();
        const Object* o = nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            o = t;
        else
            o = dynamic_cast<const Object*>(t);
        auto it = o ? remap.find(o) : remap.end();
        if (it == remap.end())
            dst = src;
        else if constexpr (std::is_base_of_v<Object, T>)
            dst = static_cast<T*>(it->second);
        else
            dst = dynamic_cast<T*>(it->second);
    }
    // Compares the targets, so two references that read none are equal.
    static bool equal(const Ref<T>& a, const Ref<T>& b) { return a.get() == b.get(); }
};

// --- assets ----------------------------------------------------------------------------

template <class T>
struct FieldTraits<AssetRef<T>> {
    static void load(const Json& j, AssetRef<T>& v, LoadContext& c, const std::string& p) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        v = c.assets()->template loadRef<T>(j, c, p);
    }
    static Json save(const AssetRef<T>& v) {
        return v ? Json(v->path.empty() ? v->name : v->path) : Json();
    }
};

// --- lists -----------------------------------------------------------------------------

template <class V>
struct FieldTraits<std::vector<V>> {
    static void load(const Json& j, std::vector<V>& v, LoadContext& c, const std::string& p) {
        if (!j.is_array()) c.fail(p, "a list");
        // Cleared first, so each element starts from its defaults and not from earlier contents.
        // The full size is set before the elements load: a Ref inside one has its address kept for
        // deferred work, and growing the list step by step could move it.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            FieldTraits<V>::load(j[i], v[i], c, p + "/" + std::to_string(i));
    }
    static Json save(const std::vector<V>& v) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldTraits<V>::save(e));
        return a;
    }
    static void copy(const std::vector<V>& src, std::vector<V>& dst, const Remap& remap);
    static bool equal(const std::vector<V>& a, const std::vector<V>& b);
};

// --- described structs -------------------------------------------------------------------

template <class S>
struct FieldTraits<S, std::enable_if_t<Described<S> && !std::is_base_of_v<Object, S>>> {
    static void load(const Json& j, S& v, LoadContext& c, const std::string& p) {
        if (!j.is_object()) c.fail(p, "an object of fields");
        structTypeInfo<S>().loadFields(j, &v, c, p);
    }
    static Json save(const S& v) {
        Json j = structTypeInfo<S>().saveFields(&v);
        j.update(structTypeInfo<S>().saveState(&v));
        return j;
    }
    static void copy(const S& src, S& dst, const Remap& remap) {
        structTypeInfo<S>().copyFields(&src, &dst, remap);
    }
    // Compares the saved forms, fields and state together, so a member registered as neither takes
    // no part.
    static bool equal(const S& a, const S& b) { return save(a) == save(b); }
};

// --- generic copy and compare --------------------------------------------------------------

template <class V>
void copyValue(const V& src, V& dst, const Remap& remap) {
    // Traits that define copy are asked; for the rest assignment is enough. References, lists and
    // described structs define it, because a reference in them must go through remap.
    if constexpr (requires { FieldTraits<V>::copy(src, dst, remap); })
        FieldTraits<V>::copy(src, dst, remap);
    else
        dst = src;
}
template <class V>
bool equalValue(const V& a, const V& b) {
    if constexpr (requires { FieldTraits<V>::equal(a, b); })
        return FieldTraits<V>::equal(a, b);
    else
        return a == b;
}

// Defined after copyValue because element types such as float bring no namespace to search: for
// them the call finds only what is declared above it.
template <class V>
void FieldTraits<std::vector<V>>::copy(const std::vector<V>& src, std::vector<V>& dst,
                                       const Remap& remap) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) copyValue(src[i], dst[i], remap);
}
template <class V>
bool FieldTraits<std::vector<V>>::equal(const std::vector<V>& a, const std::vector<V>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!equalValue(a[i], b[i])) return false;
    return true;
}

// --- the builder -------------------------------------------------------------------------

template <class T>
class Fields {
public:
    using Type = T;
    explicit Fields(TypeInfo& info) : info_(info) {}

    /// A configuration field: loaded from scenes, templates and assets, copied and printed.
    template <class V, class C>
    Fields& field(const char* name, V C::*member) {
        return add(name, member, false);
    }
    /// Runtime state: copied with its object and printed by --inspect under its name, but a
    /// data file that sets it is an error.
    template <class V, class C>
    Fields& state(const char* name, V C::*member) {
        return add(name, member, true);
    }

    /// A rule the loaded data must follow, reported as a data error at `field` when broken.
    template <class Pred>
    Fields& check(const char* field, Pred holds, const char* expected) {
        // The rule gets the whole object, so it can weigh several fields against each other, such
        // as a minimum against a maximum; field only says where the error is reported.
        info_.checks.push_back(
            {field, [holds](const void* o) { return holds(*static_cast<const T*>(o)); }, expected});
        return *this;
    }

    /// Makes a no-argument method callable by name (animation events).
    template <class C>
    Fields& method(const char* name, void (C::*fn)()) {
        info_.methods[name] = [fn](void* o) { (static_cast<T*>(o)->*fn)(); };
        return *this;
    }

    TypeInfo& info() { return info_; }

private:
    // Wraps the member pointer in functions that take void*, so TypeInfo can handle the type
    // without knowing it. Each void* must have been made from a T*: the cast back adjusts nothing,
    // so a pointer made from a base class could be off. C may be a base of T, which lets a type
    // register inherited members.
    template <class V, class C>
    Fields& add(const char* name, V C::*member, bool isState) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.isState = isState;
        f.load = [member](const Json& j, void* o, LoadContext& c, const std::string& p) {
            FieldTraits<V>::load(j, static_cast<T*>(o)->*member, c, p);
        };
        f.save = [member](const void* o) {
            return FieldTraits<V>::save(static_cast<const T*>(o)->*member);
        };
        f.copy = [member](const void* s, void* d, const Remap& r) {
            copyValue(static_cast<const T*>(s)->*member, static_cast<T*>(d)->*member, r);
        };
        f.equal = [member](const void* a, const void* b) {
            return equalValue(static_cast<const T*>(a)->*member, static_cast<const T*>(b)->*member);
        };
        // Only types with a setFieldName get a bindName. It captures the pointer and not the text,
        // so the name must live as long as the TypeInfo, as a string literal does.
        if constexpr (requires(V & v) { v.setFieldName(name); }) {
            const char* n = name;
            f.bindName = [member, n](void* o) { (static_cast<T*>(o)->*member).setFieldName(n); };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    TypeInfo& info_;
};

template <class T>
void describeInto(TypeInfo& info) {
    Fields<T> f(info);
    // A type without describe is accepted and adds nothing to its info.
    if constexpr (Described<T>) T::describe(f);
}

template <class T>
const TypeInfo& structTypeInfo() {
    // Built once, on first use, and shared from then on. The builder stores functions and runs
    // none of them, so a struct holding a list of its own type does not come back into this
    // initialisation.
    static TypeInfo info = [] {
        TypeInfo i;
        i.kind = TypeKind::Struct;
        describeInto<T>(i);
        return i;
    }();
    return info;
}

}  // namespace eng

// KC_FIELDS(f, a, b) is f.field("a", &T::a).field("b", &T::b) for the T of `f`, each name
// written once; KC_STATE(f, a, b) the same with f.state.
#define KC_FIELDS(f, ...) KC_FOR_EACH(KC_FIELD_ONE_, f, __VA_ARGS__)
#define KC_STATE(f, ...) KC_FOR_EACH(KC_STATE_ONE_, f, __VA_ARGS__)
// decltype(f) is a reference when f is a parameter such as Fields<Door>&, and a reference has no
// ::Type, so it is stripped first. With m as openSpeed this becomes (f).field("openSpeed",
// &Door::openSpeed);
#define KC_FIELD_ONE_(f, m) (f).field(#m, &std::remove_reference_t<decltype(f)>::Type::m);
#define KC_STATE_ONE_(f, m) (f).state(#m, &std::remove_reference_t<decltype(f)>::Type::m);

// Calls macro(ctx, x) for each further argument (up to 256).
#define KC_FOR_EACH(macro, ctx, ...) \
    __VA_OPT__(KC_EXPAND_(KC_FOR_EACH_STEP_(macro, ctx, __VA_ARGS__)))
// Emits the call for a and leaves the rest pending. KC_PARENS_ supplies the parentheses late, so
// KC_FOR_EACH_AGAIN_ is not yet a call in this scan. Naming KC_FOR_EACH_STEP_ here directly would
// fail, as the preprocessor does not expand a macro inside its own expansion.
#define KC_FOR_EACH_STEP_(macro, ctx, a, ...) \
    macro(ctx, a) __VA_OPT__(KC_FOR_EACH_AGAIN_ KC_PARENS_(macro, ctx, __VA_ARGS__))
// For (m, f, a, b) the first scan gives m(f, a) and KC_FOR_EACH_AGAIN_ () (m, f, b). A later scan
// turns that into KC_FOR_EACH_STEP_(m, f, b), which gives m(f, b) and stops, since __VA_OPT__ is
// empty when no argument is left.
#define KC_FOR_EACH_AGAIN_() KC_FOR_EACH_STEP_
#define KC_PARENS_ ()
// Forces the rescans that let pending steps run. The nested fours multiply: 4 uses of KC_EXPAND3_
// lead to 16 of KC_EXPAND2_ and 64 of KC_EXPAND1_. Once the list has ended, further scans find no
// step to run.
#define KC_EXPAND_(...) KC_EXPAND3_(KC_EXPAND3_(KC_EXPAND3_(KC_EXPAND3_(__VA_ARGS__))))
#define KC_EXPAND3_(...) KC_EXPAND2_(KC_EXPAND2_(KC_EXPAND2_(KC_EXPAND2_(__VA_ARGS__))))
#define KC_EXPAND2_(...) KC_EXPAND1_(KC_EXPAND1_(KC_EXPAND1_(KC_EXPAND1_(__VA_ARGS__))))
#define KC_EXPAND1_(...) __VA_ARGS__

/// Names the values of an enumeration for data files. Use at global scope:
///   KC_ENUM(game::GameScene, {"Title", 0}, {"StartCuisine", 1})
#define KC_ENUM(E, ...)                                                        \
    template <>                                                                \
    struct eng::EnumInfo<E> {                                                  \
        static constexpr std::pair<const char*, int> values[] = {__VA_ARGS__}; \
    };
