/*
 * Carries field values from one object to another without knowing their type. Copy runs the
 * source's callback against a Recorder, which appends values to the tape, then the target's
 * against a Player, which takes them from the front. Field names are not stored, so order and
 * value type alone tie a value to its field, and both callbacks must describe the same fields in
 * the same sequence.
 */
#include "engine/assets/internal/FieldTape.h"

#include <cassert>
#include <stdexcept>

namespace Engine::Internal {

namespace {

class Recorder final : public FieldVisitor {
public:
    explicit Recorder(std::vector<TapeValue>& out) : _out(&out) {}
    void Value(std::string_view, bool& v) override { _out->emplace_back(v); }
    void Value(std::string_view, std::int32_t& v) override { _out->emplace_back(v); }
    void Value(std::string_view, float& v) override { _out->emplace_back(v); }
    void Value(std::string_view, std::string& v) override { _out->emplace_back(v); }
    void Value(std::string_view, Vec2& v) override { _out->emplace_back(v); }
    void Value(std::string_view, Vec3& v) override { _out->emplace_back(v); }
    void Value(std::string_view, Vec4& v) override { _out->emplace_back(v); }
    void Value(std::string_view, Quat& v) override { _out->emplace_back(v); }
    void Value(std::string_view, Color& v) override { _out->emplace_back(v); }
    void Value(std::string_view, Rect& v) override { _out->emplace_back(v); }
    void Value(std::string_view, Curve& v) override { _out->emplace_back(v); }
    // An enum shares the int32 alternative with integer fields; its names play no part in a copy.
    void Enum(std::string_view, std::int32_t& v, std::span<const EnumName>) override {
        _out->emplace_back(v);
    }
    void Reference(std::string_view, RefSlot& slot) override { _out->emplace_back(slot.Current()); }
    void Asset(std::string_view, AssetSlot& slot) override {
        // The address travels with the pointer so that the copy's slot gets both. The asset object
        // itself is shared, not duplicated.
        _out->emplace_back(TapeAsset{slot.Address(), slot.Current(), slot.AssetType()});
    }
    void Array(std::string_view name, ArraySlot& slot) override {
        // The size goes first because the Player must resize its array before visiting elements.
        // An array of three floats takes four entries: TapeSize 3, then the three values.
        _out->emplace_back(TapeSize{slot.Size()});
        for (std::size_t i = 0; i < slot.Size(); ++i) {
            slot.VisitElement(i, name, *this);
        }
    }
    // Struct bounds leave no entry: the fields inside simply follow one another, and the Player
    // ignores the bounds as well.
    void BeginStruct(std::string_view) override {}
    void EndStruct() override {}

private:
    std::vector<TapeValue>* _out;
};

// Keeps pointers to the tape and the remap function, so both must outlive it.
class Player final : public FieldVisitor {
public:
    Player(const std::vector<TapeValue>& in, const FieldTape::Remap& remap) : _in(&in), _remap(&remap) {}
    void Value(std::string_view, bool& v) override { v = Next<bool>(); }
    void Value(std::string_view, std::int32_t& v) override { v = Next<std::int32_t>(); }
    void Value(std::string_view, float& v) override { v = Next<float>(); }
    void Value(std::string_view, std::string& v) override { v = Next<std::string>(); }
    void Value(std::string_view, Vec2& v) override { v = Next<Vec2>(); }
    void Value(std::string_view, Vec3& v) override { v = Next<Vec3>(); }
    void Value(std::string_view, Vec4& v) override { v = Next<Vec4>(); }
    void Value(std::string_view, Quat& v) override { v = Next<Quat>(); }
    void Value(std::string_view, Color& v) override { v = Next<Color>(); }
    void Value(std::string_view, Rect& v) override { v = Next<Rect>(); }
    void Value(std::string_view, Curve& v) override { v = Next<Curve>(); }
    void Enum(std::string_view, std::int32_t& v, std::span<const EnumName>) override {
        v = Next<std::int32_t>();
    }
    void Reference(std::string_view, RefSlot& slot) override {
        Trackable* source = Next<Trackable*>();
        // Null stays null and never reaches the remap function. The result is held in a variable
        // so that Assign still runs where assert is compiled out.
        const bool assigned = slot.Assign(source != nullptr ? (*_remap)(source) : nullptr);
        assert(assigned && "a copied reference changed its type");
        (void)assigned;
    }
    void Asset(std::string_view, AssetSlot& slot) override {
        const TapeAsset& a = Next<TapeAsset>();
        slot.Address() = a.Address;
        slot.Assign(a.Asset, a.Type);
    }
    void Array(std::string_view name, ArraySlot& slot) override {
        const std::size_t count = Next<TapeSize>().Count;
        slot.Resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            slot.VisitElement(i, name, *this);
        }
    }
    void BeginStruct(std::string_view) override {}
    void EndStruct() override {}

    bool AtEnd() const { return _next == _in->size(); }

private:
    // Takes the next entry and checks that it holds the alternative the field expects. Each assert
    // is backed by a throw for builds without assertions. The returned reference points into the
    // tape, which must not grow during playback.
    template <class T>
    const T& Next() {
        assert(_next < _in->size() && "the copy describes more fields than its source");
        if (_next >= _in->size()) {
            throw std::logic_error("a template copy describes more fields than its source");
        }
        const T* v = std::get_if<T>(&(*_in)[_next++]);
        assert(v != nullptr && "the copy describes its fields differently from its source");
        if (v == nullptr) {
            throw std::logic_error("a template copy describes its fields differently from its source");
        }
        return *v;
    }

    const std::vector<TapeValue>* _in;
    const FieldTape::Remap* _remap;
    std::size_t _next = 0;
};

}  // namespace

void FieldTape::Copy(const std::function<void(FieldVisitor&)>& visitSource,
                     const std::function<void(FieldVisitor&)>& visitTarget, const Remap& remap) {
    _values.clear();
    Recorder recorder(_values);
    visitSource(recorder);
    Player player(_values, remap);
    visitTarget(player);
    assert(player.AtEnd() && "the copy describes fewer fields than its source");
}

}  // namespace Engine::Internal
