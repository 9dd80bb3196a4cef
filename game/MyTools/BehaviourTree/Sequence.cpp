/*
 * Starts from the first child on every call; which child was running last time is not remembered.
 */
#include "MyTools/BehaviourTree/Sequence.h"

namespace MyTools::BehaviourTree {

NodeState Sequence::Evaluate() {
    bool anyChildIsRunning = false;
    for (const NodePtr& child : _children) {
        switch (child->Evaluate()) {
            case NodeState::FAILURE:
                // Overrides a RUNNING seen earlier in this pass: RUNNING then FAILURE gives
                // FAILURE.
                _state = NodeState::FAILURE;
                return _state;
            case NodeState::RUNNING:
                anyChildIsRunning = true;
                break;
            case NodeState::SUCCESS:
                break;
        }
    }
    _state = anyChildIsRunning ? NodeState::RUNNING : NodeState::SUCCESS;
    return _state;
}

}  // namespace MyTools::BehaviourTree
