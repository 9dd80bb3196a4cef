/*
 * Starts again from the first child on every call, so an earlier child that stops failing takes
 * over from a running later one.
 */
#include "MyTools/BehaviourTree/Selector.h"

namespace MyTools::BehaviourTree {

NodeState Selector::Evaluate() {
    for (const NodePtr& child : _children) {
        const NodeState state = child->Evaluate();
        if (state != NodeState::FAILURE) {
            _state = state;
            return _state;
        }
    }
    _state = NodeState::FAILURE;
    return _state;
}

}  // namespace MyTools::BehaviourTree
