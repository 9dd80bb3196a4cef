#pragma once
// How a type describes its fields: once, in one member function that both the content loader and
// the template copier walk.
//
//   class Lamp : public Engine::Component {
//   public:
//       void VisitFields(Engine::FieldVisitor& v) override {
//           v.Field("_model", _model);                 // Ref<SceneObject>: an object of the same file
//           v.Field("_durationAnim", _durationAnim);   // float
//           v.Field("_colliders", _colliders);         // std::vector<Ref<Collider>>
//           v.Field("_settings", _settings);           // a value type with its own VisitFields
//           v.Field("_prefab", _prefab);               // AssetRef<Template>: another asset, by address
//       }
//   };
//
// Supported field types: bool, std::int32_t, float, std::string, Vec2, Vec3, Vec4, Quat (authored
// as Euler degrees), Color, Rect, Curve, enums that provide EnumNamesOf (below), Ref<T> to a scene
// object or to a component class or interface, AssetRef<T>, std::vector of any of these, and value
// types (structs) with a member `void VisitFields(FieldVisitor&)`. A derived component calls its
// base's VisitFields first.
//
// A field the type cannot work without is declared required:
//
//           v.Field("_inputHandler", _inputHandler, Engine::Required);
//
// The content reader then refuses content that leaves it out, gives it null (a reference, or any
// element of an array of references), an empty string or address, or an empty array, with a
// ContentError naming the file and JSON path; the code that uses the field may rely on it being set once the
// content has loaded. Required fields of a nested value type are checked when the value type is given.

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Engine {

class Component;
class SceneObject;
class FieldVisitor;

// Names of an enum's values. Provide, next to the enum, a function found by argument-dependent
// lookup:   std::span<const Engine::EnumName> EnumNamesOf(WindowType);
struct EnumName {
    std::string_view Name;
    std::int32_t Value;
};

// Whether content must give a field a value (see the top of this file).
enum class FieldRule : std::uint8_t { Optional, Required };
inline constexpr FieldRule Required = FieldRule::Required;

// A reference to another asset by its catalog address; the loader resolves Asset.
template <class T>
struct AssetRef {
    std::string Address;
    std::shared_ptr<const T> Asset;

    const T* Get() const { return Asset.get(); }
    const T* operator->() const { return Asset.get(); }
    explicit operator bool() const { return Asset != nullptr; }
};

// Type-erased access to one Ref<T> field, for the visitor.
class RefSlot {
public:
    virtual ~RefSlot() = default;
    // True for Ref<SceneObject>; false for a reference to a component class or interface.
    virtual bool TargetsObject() const = 0;
    // Stores target if it has the field's type (an object, or a component that is a T).
    virtual bool Assign(Trackable* target) = 0;
    // The object or component referred to now, without the life check (for copying and remapping).
    virtual Trackable* Current() const = 0;
    // The field's target type, for error messages.
    virtual std::string_view TargetTypeName() const = 0;
};

// Type-erased access to one AssetRef<T> field.
class AssetSlot {
public:
    virtual ~AssetSlot() = default;
    virtual std::string& Address() = 0;
    virtual std::type_index AssetType() const = 0;
    // Stores asset if it is a T; false otherwise.
    virtual bool Assign(std::shared_ptr<const void> asset, std::type_index type) = 0;
    virtual std::shared_ptr<const void> Current() const = 0;
};

// Type-erased access to one std::vector<E> field.
class ArraySlot {
public:
    virtual ~ArraySlot() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    // Visits element index as a field named name (the visitor decides what the name looks like),
    // under the array's own rule.
    virtual void VisitElement(std::size_t index, std::string_view name, FieldVisitor& v) = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Value(std::string_view name, bool& v) = 0;
    virtual void Value(std::string_view name, std::int32_t& v) = 0;
    virtual void Value(std::string_view name, float& v) = 0;
    virtual void Value(std::string_view name, std::string& v) = 0;
    virtual void Value(std::string_view name, Vec2& v) = 0;
    virtual void Value(std::string_view name, Vec3& v) = 0;
    virtual void Value(std::string_view name, Vec4& v) = 0;
    virtual void Value(std::string_view name, Quat& v) = 0;
    virtual void Value(std::string_view name, Color& v) = 0;
    virtual void Value(std::string_view name, Rect& v) = 0;
    virtual void Value(std::string_view name, Curve& v) = 0;
    virtual void Enum(std::string_view name, std::int32_t& v, std::span<const EnumName> names) = 0;
    virtual void Reference(std::string_view name, RefSlot& slot) = 0;
    virtual void Asset(std::string_view name, AssetSlot& slot) = 0;
    virtual void Array(std::string_view name, ArraySlot& slot) = 0;
    // A nested value type: BeginStruct, its fields, EndStruct.
    virtual void BeginStruct(std::string_view name) = 0;
    virtual void EndStruct() = 0;

    // The one call a type makes per field; picks the right entry above from the field's type.
    template <class T>
    void Field(std::string_view name, T& field, FieldRule rule = FieldRule::Optional);

    // The rule of the field being visited: valid inside the entries above.
    FieldRule CurrentRule() const { return _rule; }

private:
    FieldRule _rule = FieldRule::Optional;
};

// A visitor that passes over every kind of field; derive from it to act on only some kinds (tests,
// tools that look for one field).
class IgnoringFieldVisitor : public FieldVisitor {
public:
    void Value(std::string_view, bool&) override {}
    void Value(std::string_view, std::int32_t&) override {}
    void Value(std::string_view, float&) override {}
    void Value(std::string_view, std::string&) override {}
    void Value(std::string_view, Vec2&) override {}
    void Value(std::string_view, Vec3&) override {}
    void Value(std::string_view, Vec4&) override {}
    void Value(std::string_view, Quat&) override {}
    void Value(std::string_view, Color&) override {}
    void Value(std::string_view, Rect&) override {}
    void Value(std::string_view, Curve&) override {}
    void Enum(std::string_view, std::int32_t&, std::span<const EnumName>) override {}
    void Reference(std::string_view, RefSlot&) override {}
    void Asset(std::string_view, AssetSlot&) override {}
    void Array(std::string_view, ArraySlot&) override {}
    void BeginStruct(std::string_view) override {}
    void EndStruct() override {}
};

namespace Internal {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
class RefSlotOf final : public RefSlot {
public:
    explicit RefSlotOf(Ref<T>& ref) : _ref(&ref) {}
    bool TargetsObject() const override { return std::is_same_v<T, SceneObject>; }
    bool Assign(Trackable* target) override {
        if (target == nullptr) {
            _ref->Reset();
            return true;
        }
        if (T* t = dynamic_cast<T*>(target)) {
            _ref->Reset(t);
            return true;
        }
        return false;
    }
    Trackable* Current() const override {
        T* p = _ref->Unchecked();
        if (p == nullptr) {
            return nullptr;
        }
        if constexpr (std::is_base_of_v<Trackable, T>) {
            return static_cast<Trackable*>(p);
        } else {
            return dynamic_cast<Trackable*>(p);
        }
    }
    std::string_view TargetTypeName() const override { return typeid(T).name(); }

private:
    Ref<T>* _ref;
};

template <class T>
class AssetSlotOf final : public AssetSlot {
public:
    explicit AssetSlotOf(AssetRef<T>& ref) : _ref(&ref) {}
    std::string& Address() override { return _ref->Address; }
    std::type_index AssetType() const override { return typeid(T); }
    bool Assign(std::shared_ptr<const void> asset, std::type_index type) override {
        if (asset == nullptr) {
            _ref->Asset.reset();
            return true;
        }
        if (type != std::type_index(typeid(T))) {
            return false;
        }
        _ref->Asset = std::static_pointer_cast<const T>(asset);
        return true;
    }
    std::shared_ptr<const void> Current() const override { return _ref->Asset; }

private:
    AssetRef<T>* _ref;
};

template <class V>
class ArraySlotOf final : public ArraySlot {
public:
    explicit ArraySlotOf(V& vec) : _vec(&vec) {}
    std::size_t Size() const override { return _vec->size(); }
    void Resize(std::size_t size) override { _vec->resize(size); }
    void VisitElement(std::size_t index, std::string_view name, FieldVisitor& v) override {
        v.Field(name, (*_vec)[index], v.CurrentRule());
    }

private:
    V* _vec;
};

}  // namespace Internal

template <class T>
void FieldVisitor::Field(std::string_view name, T& field, FieldRule rule) {
    // The rule holds for this field only: a nested type's own fields set theirs.
    struct RuleScope {
        FieldRule& Current;
        FieldRule Outer;
        ~RuleScope() { Current = Outer; }
    } scope{_rule, _rule};
    _rule = rule;
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                  std::is_same_v<T, Vec4> || std::is_same_v<T, Quat> || std::is_same_v<T, Color> ||
                  std::is_same_v<T, Rect> || std::is_same_v<T, Curve>) {
        Value(name, field);
    } else if constexpr (std::is_enum_v<T>) {
        std::int32_t raw = static_cast<std::int32_t>(field);
        Enum(name, raw, EnumNamesOf(T{}));
        field = static_cast<T>(raw);
    } else if constexpr (Internal::IsRef<T>::value) {
        Internal::RefSlotOf<typename Internal::IsRef<T>::Target> slot(field);
        Reference(name, slot);
    } else if constexpr (Internal::IsAssetRef<T>::value) {
        Internal::AssetSlotOf<typename Internal::IsAssetRef<T>::Target> slot(field);
        Asset(name, slot);
    } else if constexpr (Internal::IsVector<T>::value) {
        Internal::ArraySlotOf<T> slot(field);
        Array(name, slot);
    } else if constexpr (requires(T & t, FieldVisitor & v) { t.VisitFields(v); }) {
        BeginStruct(name);
        field.VisitFields(*this);
        EndStruct();
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be described; see engine/core/Fields.h");
    }
}

}  // namespace Engine
