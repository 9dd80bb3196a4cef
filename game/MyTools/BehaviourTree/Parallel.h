#pragma once
// Parallel: evaluates every child in order, one after the other (the name is about how results
// combine, not about threads). FAILURE only when every child failed, which includes having no
// children; otherwise RUNNING if any child ran, else SUCCESS.

#include "MyTools/BehaviourTree/Node.h"

namespace MyTools::BehaviourTree {

class Parallel : public Node {
public:
    Parallel() = default;
    explicit Parallel(std::vector<NodePtr> children) : Node(std::move(children)) {}

    NodeState Evaluate() override;
};

}  // namespace MyTools::BehaviourTree
