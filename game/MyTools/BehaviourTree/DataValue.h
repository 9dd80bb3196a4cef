#pragma once
// A value in a node's shared data: dynamically typed, shared rather than copied (every node that
// looks it up sees the same object, so changes through one are seen by all), and possibly empty.
//
//   node.SetData("target", MyTools::BehaviourTree::MakeData<Engine::Vec3>(1, 2, 3));
//   if (auto* target = MyTools::BehaviourTree::DataAs<Engine::Vec3>(node.GetData("target"))) ...

#include <any>
#include <memory>
#include <utility>

namespace MyTools::BehaviourTree {

using DataValue = std::shared_ptr<std::any>;

template <class T, class... Args>
DataValue MakeData(Args&&... args) {
    return std::make_shared<std::any>(std::in_place_type<T>, std::forward<Args>(args)...);
}

// The value as a T, or nullptr when it is empty or holds another type.
template <class T>
T* DataAs(const DataValue& value) {
    return value ? std::any_cast<T>(value.get()) : nullptr;
}

}  // namespace MyTools::BehaviourTree
