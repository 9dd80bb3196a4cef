#pragma once
// BTree: the base of a concrete behaviour tree. The derived class builds its nodes in SetupTree
// and stores the returned root in _root itself (typically in its constructor); its owner then
// calls Tick whenever the tree should think, once per frame for instance.
//
//   class PatrolTree : public MyTools::BehaviourTree::BTree {
//   public:
//       PatrolTree() { _root = SetupTree(); }
//   protected:
//       NodePtr SetupTree() override { return std::make_shared<Selector>(...); }
//   };

#include "MyTools/BehaviourTree/Node.h"

namespace MyTools::BehaviourTree {

class BTree {
public:
    virtual ~BTree() = default;
    BTree(const BTree&) = delete;
    BTree& operator=(const BTree&) = delete;

    // Evaluates the root once; does nothing while there is no root.
    void Tick();

protected:
    BTree() = default;
    virtual NodePtr SetupTree() = 0;

    NodePtr _root;
};

}  // namespace MyTools::BehaviourTree
