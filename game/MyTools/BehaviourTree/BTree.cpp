/*
 * Discards the state the root returns; it stays readable through the root's State().
 */
#include "MyTools/BehaviourTree/BTree.h"

namespace MyTools::BehaviourTree {

void BTree::Tick() {
    if (_root) {
        _root->Evaluate();
    }
}

}  // namespace MyTools::BehaviourTree
