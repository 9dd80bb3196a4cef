#pragma once
// Copies authored fields from one object to another of the same type: the recorder visits the
// source and writes every value on a tape, the player visits the copy and takes them back off in
// the same order. A template records its prototypes once and plays the tape into every copy.
// References to objects of the template are recorded as their slot in a copy (TapeSlot), so a
// copy maps them with one array index; references that lead elsewhere are kept as they are.

#include "engine/core/Fields.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

namespace Engine::Internal {

struct TapeAsset {
    std::string Address;
    std::shared_ptr<const void> Asset;
    std::type_index Type = typeid(void);
};
struct TapeSize {
    std::size_t Count;
};
// A reference to the object or component that takes this slot in a copy.
struct TapeSlot {
    std::uint32_t Slot;
};

using TapeValue = std::variant<bool, std::int32_t, float, std::string, Vec2, Vec3, Vec4, Quat, Color, Rect,
                               Curve, Trackable*, TapeAsset, TapeSize, TapeSlot>;

class FieldTape {
public:
    // The slot of a reference's target in a copy, or -1 for a target outside the copied tree.
    using SlotOf = std::function<std::int64_t(const Trackable*)>;

    // Appends every field that visitSource describes; returns where its values begin.
    std::size_t Record(const std::function<void(FieldVisitor&)>& visitSource, const SlotOf& slotOf);
    // Plays the values [begin, end) into the fields visitTarget describes (the recorded type), with
    // TapeSlot references taken from copies.
    void Play(std::size_t begin, std::size_t end, const std::function<void(FieldVisitor&)>& visitTarget,
              std::span<Trackable* const> copies) const;

    // Gives back what the tape reserved beyond its values (up to half of it, grown by doubling),
    // once nothing more will be recorded.
    void Seal() { _values.shrink_to_fit(); }

    std::size_t Size() const { return _values.size(); }
    const std::vector<TapeValue>& Values() const { return _values; }

private:
    std::vector<TapeValue> _values;
};

}  // namespace Engine::Internal
