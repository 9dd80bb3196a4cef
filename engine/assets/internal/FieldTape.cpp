/*
 * Copies field values through a flat tape: Recorder walks a source object's fields and appends one
 * typed value after another, and Player walks a target's fields and takes the values off again.
 * The tape carries no field names, so both walks must describe the same fields in the same order.
 * Several recordings can share one tape, each found again by the range of positions it filled.
 * References are the one kind of value that may change on the way, from a slot number to the
 * object that fills that slot in the copy.
 */
#include "engine/assets/internal/FieldTape.h"

#include <cassert>
#include <stdexcept>

namespace Engine::Internal {

namespace {

// Writes values as it is visited and changes nothing in the source, although the visitor interface
// hands it mutable references. It keeps only pointers to the output vector and the slot function,
// so both must outlive it; Record holds it as a local for one visit.
class Recorder final : public FieldVisitor {
public:
    Recorder(std::vector<TapeValue>& out, const FieldTape::SlotOf& slotOf) : _out(&out), _slotOf(&slotOf) {}
    // The variant alternative follows from the argument's own type, and that alternative is the
    // only type tag on the tape; Player checks it when it reads the value back.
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
    void Enum(std::string_view, std::int32_t& v, std::span<const EnumName>) override {
        _out->emplace_back(v);
    }
    void Reference(std::string_view, RefSlot& slot) override {
        Trackable* target = slot.Current();
        // A null reference takes the same path as one that leads outside the tree: both skip the
        // slot and are stored as a plain pointer.
        const std::int64_t at = target != nullptr ? (*_slotOf)(target) : -1;
        if (at >= 0) {
            _out->emplace_back(TapeSlot{static_cast<std::uint32_t>(at)});
        } else {
            // Only the raw pointer is stored, so the tape does not keep an outside target alive.
            _out->emplace_back(target);
        }
    }
    void Asset(std::string_view, AssetSlot& slot) override {
        _out->emplace_back(TapeAsset{slot.Address(), slot.Current(), slot.AssetType()});
    }
    void Array(std::string_view name, ArraySlot& slot) override {
        // The count goes first because Player must size its array before it can visit elements. An
        // array of three integers takes four entries: the size 3, then the three values.
        _out->emplace_back(TapeSize{slot.Size()});
        for (std::size_t i = 0; i < slot.Size(); ++i) {
            slot.VisitElement(i, name, *this);
        }
    }
    // Structs leave no mark on the tape; their members simply follow in visiting order.
    void BeginStruct(std::string_view) override {}
    void EndStruct() override {}

private:
    std::vector<TapeValue>* _out;
    const FieldTape::SlotOf* _slotOf;
};

// Reads the range from begin to end, with _next as the only state that advances. A value of
// another type than the field, or a read past the end, throws std::logic_error where assertions
// are compiled out.
class Player final : public FieldVisitor {
public:
    Player(const std::vector<TapeValue>& in, std::size_t begin, std::size_t end,
           std::span<Trackable* const> copies)
        : _in(&in), _next(begin), _end(end), _copies(copies) {}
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
        Trackable* target = nullptr;
        // Peeks before consuming, since a reference may be stored in either of two forms. With
        // slot 3 on the tape the copy gets copies[3]; a plain pointer, null included, is passed on
        // unchanged.
        if (const auto* inCopy = std::get_if<TapeSlot>(&Peek())) {
            ++_next;
            // There is no range check here: copies must have an entry for every recorded slot,
            // already holding its final pointer.
            target = _copies[inCopy->Slot];
        } else {
            target = Next<Trackable*>();
        }
        const bool assigned = slot.Assign(target);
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
        // Resizing comes before the visits so that each element exists when its values are played
        // into it.
        slot.Resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            slot.VisitElement(i, name, *this);
        }
    }
    void BeginStruct(std::string_view) override {}
    void EndStruct() override {}

    bool AtEnd() const { return _next == _end; }

private:
    const TapeValue& Peek() const {
        assert(_next < _end && "the copy describes more fields than its source");
        // The limit is this recording's end, not the tape's, so a target with too many fields
        // cannot take values that belong to the next recording.
        if (_next >= _end) {
            throw std::logic_error("a template copy describes more fields than its source");
        }
        return (*_in)[_next];
    }

    template <class T>
    const T& Next() {
        // Called only for its range check; the value itself is fetched below with its type.
        Peek();
        const T* v = std::get_if<T>(&(*_in)[_next++]);
        assert(v != nullptr && "the copy describes its fields differently from its source");
        if (v == nullptr) {
            throw std::logic_error("a template copy describes its fields differently from its source");
        }
        return *v;
    }

    const std::vector<TapeValue>* _in;
    std::size_t _next;
    std::size_t _end;
    std::span<Trackable* const> _copies;
};

}  // namespace

// Returns the position of the first new value. On a tape that already holds 10 values, a source
// with 4 adds positions 10 to 13 and gets 10 back; its end is 14, which is also where the next
// recording begins.
std::size_t FieldTape::Record(const std::function<void(FieldVisitor&)>& visitSource, const SlotOf& slotOf) {
    const std::size_t begin = _values.size();
    Recorder recorder(_values, slotOf);
    visitSource(recorder);
    return begin;
}

void FieldTape::Play(std::size_t begin, std::size_t end,
                     const std::function<void(FieldVisitor&)>& visitTarget,
                     std::span<Trackable* const> copies) const {
    Player player(_values, begin, end, copies);
    visitTarget(player);
    // Leftover values mean that the target described fewer fields than were recorded.
    assert(player.AtEnd() && "the copy describes fewer fields than its source");
}

}  // namespace Engine::Internal
