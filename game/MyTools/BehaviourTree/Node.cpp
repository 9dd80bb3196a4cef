/*
 * Links nodes into a tree and resolves shared data along it. Construction sets the upward pointers
 * that GetRootParent, GetData and ClearData later follow; destruction undoes those that still lead
 * here.
 */
#include "MyTools/BehaviourTree/Node.h"

#include <cassert>

namespace MyTools::BehaviourTree {

Node::Node() = default;

Node::Node(std::vector<NodePtr> children) {
    _children.reserve(children.size());
    for (const NodePtr& child : children) {
        Attach(child);
    }
}

Node::~Node() {
    // A child may outlive us when someone else still shares it; it must not point back at us.
    for (const NodePtr& child : _children) {
        // A child adopted again by another parent points there, and that link must survive this
        // node's end.
        if (child->_parent == this) {
            child->_parent = nullptr;
        }
    }
}

void Node::Attach(const NodePtr& node) {
    assert(node != nullptr && "a behaviour-tree node was given an empty child");
    if (node == nullptr) {
        return;
    }
    node->_parent = this;
    _children.push_back(node);
}

Node& Node::GetRootParent(Node& node) {
    Node* current = &node;
    while (current->_parent != nullptr) {
        current = current->_parent;
    }
    return *current;
}

void Node::SetData(const std::string& key, DataValue value) {
    _dataContext[key] = std::move(value);
}

DataValue Node::GetData(const std::string& key) const {
    // Setting a key to an empty value here therefore hides an ancestor's value from this node,
    // though not from its children.
    if (auto own = _dataContext.find(key); own != _dataContext.end()) {
        return own->second;
    }
    for (const Node* node = _parent; node != nullptr; node = node->_parent) {
        auto it = node->_dataContext.find(key);
        if (it != node->_dataContext.end() && it->second != nullptr) {
            return it->second;
        }
    }
    return nullptr;
}

bool Node::ClearData(const std::string& key) {
    for (Node* node = this; node != nullptr; node = node->_parent) {
        // An empty entry counts as removed too, so an ancestor's value may still be found
        // afterwards.
        if (node->_dataContext.erase(key) > 0) {
            return true;
        }
    }
    return false;
}

NodeState Node::Evaluate() {
    return NodeState::FAILURE;
}

}  // namespace MyTools::BehaviourTree
