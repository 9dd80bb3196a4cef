/*
 * Fills an object's fields from JSON while a visitor callback describes them, and ends the read
 * with a ContentError naming the file and JSON path when something is wrong. Read pushes a frame
 * for the object, runs the callback and pops the frame; the field methods get their JSON value
 * from Lookup, which consults the top frame. Nested structs and array elements push frames of
 * their own, so pushes and pops must stay balanced. Keys are counted as they are claimed, which
 * lets PopObject notice unknown ones.
 */
#include "engine/assets/internal/JsonFieldReader.h"

#include "engine/assets/internal/TypeName.h"
#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Engine::Internal {

namespace {

using Json = nlohmann::json;

// Returns -1 for anything that is not a hex digit, which the caller tests before combining two
// digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA"; false if it is neither.
bool ParseHexColor(const std::string& s, Color& out) {
    // Besides fixing the format, the two lengths leave an even number of digits after the '#', so
    // the loop below can read s[i + 1] without running past the text.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
        return false;
    }
    // Alpha starts at 1 and keeps that value when the text has six digits. "#FF8000" gives 255/255
    // = 1, 128/255 = about 0.502, 0 and alpha 1.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        const int hi = HexDigit(s[i]);
        const int lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only after all digits have passed, so a malformed string leaves the caller's colour
    // untouched.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace

void JsonFieldReader::Read(const Json& object, const std::string& path,
                           const std::function<void(FieldVisitor&)>& visit,
                           std::initializer_list<std::string_view> reserved) {
    if (!object.is_object()) {
        throw ContentError(_file, path, "expected an object");
    }
    PushObject(object, path, reserved);
    visit(*this);
    PopObject();
}

// Starts the key count with the reserved keys that are present. With keys "id", "type" and "speed"
// and the first two reserved, Found starts at 2 and reaches the object's size of 3 once a field
// claims "speed". A reserved name must not also be a field, or it would be counted twice.
void JsonFieldReader::PushObject(const Json& json, std::string path,
                                 std::initializer_list<std::string_view> reserved) {
    Frame f{FrameKind::Object, &json, std::move(path), 0, {}, std::vector<std::string_view>(reserved), {}};
    for (std::string_view r : f.Reserved) {
        if (json.contains(r)) {
            ++f.Found;
        }
    }
    _frames.push_back(std::move(f));
}

void JsonFieldReader::PopObject() {
    const Frame& f = _frames.back();
    // The kind is tested first because a Skip frame has a null Json. Equal counts mean that no key
    // is left over, so the search below runs only when there is something to report.
    if (f.Kind == FrameKind::Object && f.Found != f.Json->size()) {
        // Some key was claimed by no field: find the first one, in file order.
        for (auto it = f.Json->begin(); it != f.Json->end(); ++it) {
            const bool reserved =
                std::find(f.Reserved.begin(), f.Reserved.end(), it.key()) != f.Reserved.end();
            // Claims are compared by the address of the JSON value, not by its content, so two
            // keys with equal values are not confused.
            const bool claimed =
                std::find(f.Claimed.begin(), f.Claimed.end(), &it.value()) != f.Claimed.end();
            if (!reserved && !claimed) {
                throw ContentError(_file, f.Path + "/" + ContentError::PointerToken(it.key()),
                                   "unknown field");
            }
        }
    }
    if (!f.MissingRequired.empty()) {
        throw ContentError(_file, f.Path + "/" + ContentError::PointerToken(f.MissingRequired),
                           "missing: this field is required");
    }
    _frames.pop_back();
}

// Returns the JSON for a field, or null when the field should keep its value. Inside an absent
// struct (Skip) the answer is null before any rule is looked at, so required fields in there are
// not reported. For an array element the name is ignored and the element itself is returned.
const Json* JsonFieldReader::Lookup(std::string_view name) {
    Frame& f = _frames.back();
    switch (f.Kind) {
        case FrameKind::Skip:
            return nullptr;
        case FrameKind::Element:
            return f.Json;
        case FrameKind::Object:
            break;
    }
    auto it = f.Json->find(name);
    if (it == f.Json->end()) {
        // Reported when the object is done, after its unknown keys: "_animaton" is more help than
        // "_animation is missing".
        if (CurrentRule() == FieldRule::Required && f.MissingRequired.empty()) {
            f.MissingRequired = std::string(name);
        }
        return nullptr;
    }
    ++f.Found;
    f.Claimed.push_back(&*it);
    return &*it;
}

// An Element frame's path already ends in the index, as in "/points/2", so the field name is not
// added to it.
std::string JsonFieldReader::PathOf(std::string_view name) const {
    const Frame& f = _frames.back();
    return f.Kind == FrameKind::Object ? f.Path + "/" + ContentError::PointerToken(name) : f.Path;
}

// Always throws. Callers rely on that: they go on to use the value after a failed check without
// returning first.
void JsonFieldReader::Fail(std::string_view name, const std::string& message) const {
    throw ContentError(_file, PathOf(name), message);
}

void JsonFieldReader::Value(std::string_view name, bool& v) {
    if (const Json* j = Lookup(name)) {
        if (!j->is_boolean()) {
            Fail(name, "expected true or false");
        }
        v = j->get<bool>();
    }
}

void JsonFieldReader::Value(std::string_view name, std::int32_t& v) {
    if (const Json* j = Lookup(name)) {
        // True for signed and unsigned JSON integers alike; 3.0 is stored as a floating-point
        // number and is refused.
        if (!j->is_number_integer()) {
            Fail(name, "expected an integer");
        }
        // Unsigned values are compared as uint64 because going through int64 first could wrap:
        // 18446744073709551615 would turn into -1 and pass. 3000000000 is refused for exceeding
        // 2147483647.
        if (j->is_number_unsigned() ? j->get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()
                                    : j->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                                          j->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
            Fail(name, "integer out of the 32-bit range");
        }
        v = static_cast<std::int32_t>(j->get<std::int64_t>());
    }
}

float JsonFieldReader::FiniteFloat(std::string_view name, const Json& j) const {
    // The one rule for every float of the content: 1e39 would read as infinity, and an infinite
    // position, radius or duration poisons everything computed from it.
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail(name, "number out of range: " + j.dump() + " is not a finite 32-bit float");
    }
    // The range check has to come before this cast, since converting a double beyond float's range
    // is undefined. Precision may still be lost: 0.1 becomes the nearest float.
    return static_cast<float>(d);
}

void JsonFieldReader::Value(std::string_view name, float& v) {
    if (const Json* j = Lookup(name)) {
        if (!j->is_number()) {
            Fail(name, "expected a number");
        }
        v = FiniteFloat(name, *j);
    }
}

void JsonFieldReader::Value(std::string_view name, std::string& v) {
    if (const Json* j = Lookup(name)) {
        if (!j->is_string()) {
            Fail(name, "expected a string");
        }
        // For a required field an empty string counts as missing; an optional one may be set to
        // empty.
        if (CurrentRule() == FieldRule::Required && j->get_ref<const std::string&>().empty()) {
            Fail(name, "empty: this field is required");
        }
        v = j->get<std::string>();
    }
}

// Checks the shape of the whole array before reading a number, so a wrong length or a stray string
// gets the message in what, while a number too large for a float gets FiniteFloat's.
void JsonFieldReader::ReadNumbers(std::string_view name, const Json& j, float* out, std::size_t count,
                                  const char* what) {
    if (!j.is_array() || j.size() != count ||
        !std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); })) {
        Fail(name, std::string("expected ") + what);
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = FiniteFloat(name, j[i]);
    }
}

void JsonFieldReader::Value(std::string_view name, Vec2& v) {
    if (const Json* j = Lookup(name)) {
        ReadNumbers(name, *j, &v.x, 2, "an array of 2 numbers");
    }
}

void JsonFieldReader::Value(std::string_view name, Vec3& v) {
    if (const Json* j = Lookup(name)) {
        // Read into a local array first, so that v changes only when all three numbers are good.
        float n[3];
        ReadNumbers(name, *j, n, 3, "an array of 3 numbers");
        v = {n[0], n[1], n[2]};
    }
}

void JsonFieldReader::Value(std::string_view name, Vec4& v) {
    if (const Json* j = Lookup(name)) {
        float n[4];
        ReadNumbers(name, *j, n, 4, "an array of 4 numbers");
        v = {n[0], n[1], n[2], n[3]};
    }
}

void JsonFieldReader::Value(std::string_view name, Quat& v) {
    if (const Json* j = Lookup(name)) {
        // The file holds three angles, which are converted here; a quaternion written out as four
        // numbers fails the count check.
        float n[3];
        ReadNumbers(name, *j, n, 3, "Euler angles in degrees: an array of 3 numbers");
        v = EulerToQuat({n[0], n[1], n[2]});
    }
}

void JsonFieldReader::Value(std::string_view name, Color& v) {
    if (const Json* j = Lookup(name)) {
        // A string that is not a hex colour falls through on purpose: it is no array, so
        // ReadNumbers refuses it with the message listing the accepted forms.
        if (j->is_string() && ParseHexColor(j->get<std::string>(), v)) {
            return;
        }
        float n[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // Three numbers leave n[3] at 1, so [1, 0.5, 0] is opaque. Any other length is checked
        // against 4. Unlike hex digits, these numbers are taken as they are, without dividing by
        // 255.
        const std::size_t count = j->is_array() && j->size() == 3 ? 3 : 4;
        ReadNumbers(name, *j, n, count, "a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB(AA)\"");
        v = {n[0], n[1], n[2], n[3]};
    }
}

void JsonFieldReader::Value(std::string_view name, Rect& v) {
    if (const Json* j = Lookup(name)) {
        float n[4];
        ReadNumbers(name, *j, n, 4, "a rectangle: [x, y, width, height]");
        v = {n[0], n[1], n[2], n[3]};
    }
}

void JsonFieldReader::Value(std::string_view name, Curve& v) {
    const Json* j = Lookup(name);
    if (j == nullptr) {
        return;
    }
    if (!j->is_array()) {
        Fail(name, "expected a curve: an array of keys");
    }
    const std::string path = PathOf(name);
    // Keys start out default-constructed, and a number left out of the JSON keeps that default.
    // The curve itself is replaced only after the last key has passed.
    std::vector<CurveKey> keys(j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
        const std::string keyPath = path + "/" + std::to_string(i);
        CurveKey& key = keys[i];
        // Through Field, so that a required curve does not make each number of its keys required.
        Read((*j)[i], keyPath, [&](FieldVisitor& fv) {
            fv.Field("time", key.Time);
            fv.Field("value", key.Value);
            fv.Field("inTangent", key.InTangent);
            fv.Field("outTangent", key.OutTangent);
            fv.Field("interpolation", key.Interpolation);
        });
        // Equal times are allowed: 0, 0.5, 0.5 passes, while 0.4 after 0.5 is refused. The error
        // is thrown directly because Fail would name the whole curve instead of this key.
        if (i > 0 && key.Time < keys[i - 1].Time) {
            throw ContentError(_file, keyPath + "/time", "curve keys must be in order of time");
        }
    }
    v.SetKeys(std::move(keys));
}

void JsonFieldReader::Enum(std::string_view name, std::int32_t& v, std::span<const EnumName> names) {
    const Json* j = Lookup(name);
    if (j == nullptr) {
        return;
    }
    if (j->is_string()) {
        const std::string& s = j->get_ref<const std::string&>();
        // Names must match exactly, case included. A number is not accepted in place of a name,
        // even one equal to an enum value.
        for (const EnumName& n : names) {
            if (n.Name == s) {
                v = n.Value;
                return;
            }
        }
    }
    // Reached for an unknown name and for a value that is not a string; only the first also quotes
    // what was written.
    std::string expected;
    for (const EnumName& n : names) {
        expected += (expected.empty() ? "" : ", ") + std::string(n.Name);
    }
    Fail(name, (j->is_string() ? "unknown value '" + j->get<std::string>() + "'; " : std::string()) +
                   "expected one of " + expected);
}

void JsonFieldReader::Reference(std::string_view name, RefSlot& slot) {
    const Json* j = Lookup(name);
    if (j == nullptr) {
        return;
    }
    // Handled before the check for _locals, so an optional reference may be null even where
    // objects cannot be referenced. Null also clears whatever the slot held before.
    if (j->is_null()) {
        if (CurrentRule() == FieldRule::Required) {
            Fail(name, "null: this field is required; give the local id of an object or component");
        }
        slot.Assign(nullptr);
        return;
    }
    if (_locals == nullptr) {
        Fail(name, "references to objects belong in templates and scenes, not here");
    }
    if (!j->is_number_integer()) {
        Fail(name, "expected the local id of an object or component (an integer), or null");
    }
    const std::int64_t id = j->get<std::int64_t>();
    // The map must already hold the target, so objects and components have to be entered in it
    // before fields that refer to them are read.
    auto it = _locals->find(id);
    if (it == _locals->end()) {
        Fail(name,
             "dangling reference: no object or component with id " + std::to_string(id) + " in this file");
    }
    Trackable* target = it->second;
    // The target itself is tried first; its components are considered only when the slot refuses
    // the object.
    if (slot.Assign(target)) {
        return;
    }
    const std::string wanted = Demangle(slot.TargetTypeName());
    if (auto* object = dynamic_cast<SceneObject*>(target)) {
        // An object stands for its first component of the wanted type, as in the editor.
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            if (slot.Assign(&object->ComponentAt(i))) {
                return;
            }
        }
        Fail(name, "object " + std::to_string(id) + " ('" + object->Name() + "') has no " + wanted);
    }
    Fail(name,
         "id " + std::to_string(id) + " is a " + Demangle(typeid(*target).name()) + ", not a " + wanted);
}

void JsonFieldReader::Asset(std::string_view name, AssetSlot& slot) {
    const Json* j = Lookup(name);
    if (j == nullptr) {
        return;
    }
    // Null and the empty string both mean no asset. Address and pointer are cleared together so
    // that the slot does not keep an address without its asset.
    if (j->is_null() || (j->is_string() && j->get_ref<const std::string&>().empty())) {
        if (CurrentRule() == FieldRule::Required) {
            Fail(name, "no asset: this field is required; give the address of an asset");
        }
        slot.Address().clear();
        slot.Assign(nullptr, slot.AssetType());
        return;
    }
    if (!j->is_string()) {
        Fail(name, "expected the address of an asset (a string), or null");
    }
    const std::string address = j->get<std::string>();
    if (!_loadAsset) {
        Fail(name, "asset references cannot be resolved here");
    }
    // The path of this field goes along, so that a failed load can be reported at the place that
    // asked for it.
    LoadedAsset loaded = _loadAsset(address, PathOf(name));
    if (!slot.Assign(loaded.Asset, loaded.Type)) {
        Fail(name, "asset '" + address + "' is a " + TypeNameOf(loaded.Type) + ", expected a " +
                       TypeNameOf(slot.AssetType()));
    }
    // Set only once the slot has accepted the asset, so a type mismatch does not leave the new
    // address behind.
    slot.Address() = address;
}

void JsonFieldReader::Array(std::string_view name, ArraySlot& slot) {
    const Json* j = Lookup(name);
    if (j == nullptr) {
        return;
    }
    if (!j->is_array()) {
        Fail(name, "expected an array");
    }
    if (j->empty() && CurrentRule() == FieldRule::Required) {
        Fail(name, "empty: this field is required; give at least one element");
    }
    // Worked out before the loop because PathOf reads the top frame, which is the element's own
    // once one is pushed.
    const std::string path = PathOf(name);
    slot.Resize(j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
        // The frame makes Lookup hand out this element whatever name is asked for, with a path
        // such as "/points/2" for the third one. It is popped directly, since an Element frame has
        // no keys to check.
        _frames.push_back(Frame{FrameKind::Element, &(*j)[i], path + "/" + std::to_string(i), 0, {}, {}, {}});
        slot.VisitElement(i, name, *this);
        _frames.pop_back();
    }
}

void JsonFieldReader::BeginStruct(std::string_view name) {
    const Json* j = Lookup(name);
    if (j == nullptr) {
        // An absent struct still gets a frame, because EndStruct pops one either way. The fields
        // visited in between find nothing and keep their values.
        _frames.push_back(Frame{FrameKind::Skip, nullptr, PathOf(name), 0, {}, {}, {}});
        return;
    }
    if (!j->is_object()) {
        Fail(name, "expected an object");
    }
    // Within an array element PathOf gives the element's path, so a fault in a struct there is
    // reported as, say, "/points/2/speed".
    PushObject(*j, PathOf(name), {});
}

void JsonFieldReader::EndStruct() {
    // This is where unknown keys and missing required fields of the struct are reported, before
    // the enclosing object is finished.
    PopObject();
}

}  // namespace Engine::Internal
