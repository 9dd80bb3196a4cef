/*
 * Makes a full pass over the children with no early exit, and settles the combined result only
 * afterwards.
 */
#include "MyTools/BehaviourTree/Parallel.h"

namespace MyTools::BehaviourTree {

NodeState Parallel::Evaluate() {
    std::size_t failedChildren = 0;
    bool anyChildIsRunning = false;
    for (const NodePtr& child : _children) {
        switch (child->Evaluate()) {
            case NodeState::FAILURE:
                ++failedChildren;
                break;
            case NodeState::RUNNING:
                anyChildIsRunning = true;
                break;
            case NodeState::SUCCESS:
                break;
        }
    }
    // Without children this compares 0 with 0. One failure and one success give 1 against 2, hence
    // SUCCESS.
    if (failedChildren == _children.size()) {
        _state = NodeState::FAILURE;
    } else {
        _state = anyChildIsRunning ? NodeState::RUNNING : NodeState::SUCCESS;
    }
    return _state;
}

}  // namespace MyTools::BehaviourTree
