#pragma once
// Sets a component's authored fields by name through its own field description, the way content
// does, for tests that build objects in code: floats, bools and references.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>

namespace Testing {

class FieldSetter final : public Engine::IgnoringFieldVisitor {
public:
    using Value_ = std::variant<float, bool, Engine::Trackable*>;

    FieldSetter& Set(std::string name, Value_ value) {
        _values[std::move(name)] = value;
        return *this;
    }
    // Visits the component's fields, taking the values set.
    void ApplyTo(Engine::Component& component) { component.VisitFields(*this); }

    void Value(std::string_view n, float& v) override { Take(n, v); }
    void Value(std::string_view n, bool& v) override { Take(n, v); }
    void Reference(std::string_view n, Engine::RefSlot& slot) override {
        if (auto it = _values.find(std::string(n)); it != _values.end()) {
            EXPECT_TRUE(slot.Assign(std::get<Engine::Trackable*>(it->second))) << n;
        }
    }

private:
    template <class T>
    void Take(std::string_view n, T& v) {
        if (auto it = _values.find(std::string(n)); it != _values.end()) {
            v = std::get<T>(it->second);
        }
    }
    std::map<std::string, Value_, std::less<>> _values;
};

}  // namespace Testing
