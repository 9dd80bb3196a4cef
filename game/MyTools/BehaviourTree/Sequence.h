#pragma once
// Sequence: runs its children in order and stops at the first failure (FAILURE). A running child
// does not stop it: the children after it are still evaluated in the same call, and the sequence
// is RUNNING at the end if any child ran, else SUCCESS (also with no children).

#include "MyTools/BehaviourTree/Node.h"

namespace MyTools::BehaviourTree {

class Sequence : public Node {
public:
    Sequence() = default;
    explicit Sequence(std::vector<NodePtr> children) : Node(std::move(children)) {}

    NodeState Evaluate() override;
};

}  // namespace MyTools::BehaviourTree
