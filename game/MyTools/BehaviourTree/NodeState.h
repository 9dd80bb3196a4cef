#pragma once
// The result of evaluating a behaviour-tree node.

#include <cstdint>

namespace MyTools::BehaviourTree {

enum class NodeState : std::int32_t {
    RUNNING = 0,  // not finished yet; also the state of a node never evaluated
    SUCCESS = 1,
    FAILURE = 2,
};

}  // namespace MyTools::BehaviourTree
