/*
 * Evaluates the decorated node once per call and stores the mapped result, so State() on the
 * invertor reports the swapped value while the decorated node keeps its own.
 */
#include "MyTools/BehaviourTree/Invertor.h"

#include <cassert>

namespace MyTools::BehaviourTree {

Invertor::Invertor(NodePtr decoratorNode) : _decoratorNode(std::move(decoratorNode)) {
    // Evaluate dereferences the node with no check of its own.
    assert(_decoratorNode != nullptr && "an Invertor needs a node to decorate");
}

NodeState Invertor::Evaluate() {
    switch (_decoratorNode->Evaluate()) {
        case NodeState::SUCCESS:
            _state = NodeState::FAILURE;
            break;
        case NodeState::FAILURE:
            _state = NodeState::SUCCESS;
            break;
        case NodeState::RUNNING:
            _state = NodeState::RUNNING;
            break;
    }
    return _state;
}

}  // namespace MyTools::BehaviourTree
