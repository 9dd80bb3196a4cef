#pragma once
// Node: the base of every behaviour-tree node, and a leaf that always fails until a derived class
// overrides Evaluate.
//
// Ownership: a node shares ownership of its children (NodePtr); whoever holds the root (a BTree)
// keeps the whole tree alive. Parent() is a plain back pointer, never owning: a node clears it in
// its children when it is destroyed, so it never dangles. Children are given to the constructor
// and fixed from then on; build a tree from the leaves up.
//
// Shared data: SetData writes into this node only. GetData looks in this node first (an entry
// here counts even when its value is empty), then up the parents, where an empty value counts as
// absent. ClearData removes the nearest entry on that path and says whether there was one.

#include "MyTools/BehaviourTree/DataValue.h"
#include "MyTools/BehaviourTree/NodeState.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace MyTools::BehaviourTree {

class Node;
using NodePtr = std::shared_ptr<Node>;

class Node {
public:
    Node();
    // Adopts the nodes in list order: each one's parent becomes this node. A node adopted by a
    // second parent keeps its place among the first parent's children too, and reports the second
    // as its Parent().
    explicit Node(std::vector<NodePtr> children);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // The node that adopted this one, or nullptr for a root or a node never adopted.
    Node* Parent() const { return _parent; }
    // The result of the last evaluation that stored one; RUNNING before that.
    NodeState State() const { return _state; }
    const std::vector<NodePtr>& Children() const { return _children; }

    // The topmost node above node (node itself when it has no parent). Works on its argument only.
    static Node& GetRootParent(Node& node);

    void SetData(const std::string& key, DataValue value);
    // The value found by the lookup rule above; empty when no node on the way holds one.
    DataValue GetData(const std::string& key) const;
    bool ClearData(const std::string& key);

    // The base node fails and stores nothing.
    virtual NodeState Evaluate();

protected:
    NodeState _state = NodeState::RUNNING;
    std::vector<NodePtr> _children;

private:
    void Attach(const NodePtr& node);

    Node* _parent = nullptr;
    std::unordered_map<std::string, DataValue> _dataContext;
};

}  // namespace MyTools::BehaviourTree
