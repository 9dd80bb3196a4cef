#pragma once
// Selector: tries its children in order and stops at the first that does not fail, taking its
// state (RUNNING or SUCCESS). FAILURE when every child failed, or there is none.

#include "MyTools/BehaviourTree/Node.h"

namespace MyTools::BehaviourTree {

class Selector : public Node {
public:
    Selector() = default;
    explicit Selector(std::vector<NodePtr> children) : Node(std::move(children)) {}

    NodeState Evaluate() override;
};

}  // namespace MyTools::BehaviourTree
