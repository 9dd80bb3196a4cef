#pragma once
// Copies authored fields from one object to another of the same type: the recorder visits the
// source and writes every value on a tape, the player visits the copy and takes them back off in
// the same order, mapping references through a function (template objects to their copies).

#include "engine/core/Fields.h"

#include <cstddef>
#include <functional>
#include <memory>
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

using TapeValue = std::variant<bool, std::int32_t, float, std::string, Vec2, Vec3, Vec4, Quat, Color, Rect,
                               Curve, Trackable*, TapeAsset, TapeSize>;

class FieldTape {
public:
    using Remap = std::function<Trackable*(Trackable*)>;

    // Copies every field that visit describes from source to target (both walked by visitSource /
    // visitTarget, which must describe the same type).
    void Copy(const std::function<void(FieldVisitor&)>& visitSource,
              const std::function<void(FieldVisitor&)>& visitTarget, const Remap& remap);

    const std::vector<TapeValue>& Values() const { return _values; }

private:
    std::vector<TapeValue> _values;  // kept between copies so that its storage is reused
};

}  // namespace Engine::Internal
