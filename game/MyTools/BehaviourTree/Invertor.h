#pragma once
// Invertor: swaps SUCCESS and FAILURE of the node it decorates; RUNNING stays RUNNING.
//
// The decorated node is owned but not adopted: it is not among the invertor's children and its
// Parent() is not the invertor, so its data lookups stop at its own ancestors and never see the
// invertor's data or the data above it.

#include "MyTools/BehaviourTree/Node.h"

namespace MyTools::BehaviourTree {

class Invertor : public Node {
public:
    explicit Invertor(NodePtr decoratorNode);

    NodeState Evaluate() override;

private:
    NodePtr _decoratorNode;
};

}  // namespace MyTools::BehaviourTree
