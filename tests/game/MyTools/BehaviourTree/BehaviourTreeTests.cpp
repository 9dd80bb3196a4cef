// Behaviour trees: what each composite returns, which children it evaluates, and how shared data
// is found and removed along the parents.

#include "MyTools/BehaviourTree/BTree.h"
#include "MyTools/BehaviourTree/Invertor.h"
#include "MyTools/BehaviourTree/Parallel.h"
#include "MyTools/BehaviourTree/Selector.h"
#include "MyTools/BehaviourTree/Sequence.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using namespace MyTools::BehaviourTree;
using S = NodeState;

// A leaf that returns what it is told (or throws) and counts its evaluations.
class Scripted final : public Node {
public:
    explicit Scripted(NodeState result) : Result(result) {}
    // The evaluation is counted before the throw, so a failing call counts too. The throw comes
    // before the assignment, so the stored state stays that of the last good evaluation.
    NodeState Evaluate() override {
        ++Evaluations;
        if (Throws) {
            throw std::runtime_error("leaf failed");
        }
        _state = Result;
        return _state;
    }
    NodeState Result;
    // Can be switched on between evaluations, so a test can first let a state be stored and then
    // make the leaf fail.
    bool Throws = false;
    int Evaluations = 0;
};

enum class Kind { Selector, Sequence, Parallel };

// Lets one test run the same steps over all three composites. The return after the switch is not
// reached for the three listed kinds.
NodePtr Make(Kind kind, std::vector<NodePtr> children) {
    switch (kind) {
        case Kind::Selector:
            return std::make_shared<Selector>(std::move(children));
        case Kind::Sequence:
            return std::make_shared<Sequence>(std::move(children));
        case Kind::Parallel:
            return std::make_shared<Parallel>(std::move(children));
    }
    return nullptr;
}

TEST(BehaviourTree, CompositesCombineTheirChildrenAndStopWhereTheRuleSays) {
    struct Case {
        const char* Name;
        Kind Of;
        std::vector<S> Children;
        S Result;
        std::vector<int> Evaluated;  // per child
    };
    // A selector stops at the first child that does not fail. A sequence stops only at a failure:
    // it goes past a running child, remembers it, and returns RUNNING if no later child fails. A
    // parallel evaluates every child, then RUNNING wins over SUCCESS and SUCCESS over FAILURE.
    // With no children, the sequence alone succeeds.
    const Case cases[] = {
        {"empty selector", Kind::Selector, {}, S::FAILURE, {}},
        {"empty sequence", Kind::Sequence, {}, S::SUCCESS, {}},
        {"empty parallel", Kind::Parallel, {}, S::FAILURE, {}},
        {"selector stops at running",
         Kind::Selector,
         {S::FAILURE, S::RUNNING, S::SUCCESS},
         S::RUNNING,
         {1, 1, 0}},
        {"selector stops at success", Kind::Selector, {S::SUCCESS, S::RUNNING}, S::SUCCESS, {1, 0}},
        {"selector all fail", Kind::Selector, {S::FAILURE, S::FAILURE}, S::FAILURE, {1, 1}},
        {"sequence goes past running to a failure",
         Kind::Sequence,
         {S::RUNNING, S::FAILURE},
         S::FAILURE,
         {1, 1}},
        {"sequence running then success", Kind::Sequence, {S::RUNNING, S::SUCCESS}, S::RUNNING, {1, 1}},
        {"sequence stops at failure",
         Kind::Sequence,
         {S::SUCCESS, S::FAILURE, S::SUCCESS},
         S::FAILURE,
         {1, 1, 0}},
        {"sequence all succeed", Kind::Sequence, {S::SUCCESS, S::SUCCESS}, S::SUCCESS, {1, 1}},
        {"parallel one success is enough", Kind::Parallel, {S::FAILURE, S::SUCCESS}, S::SUCCESS, {1, 1}},
        {"parallel running among failures", Kind::Parallel, {S::FAILURE, S::RUNNING}, S::RUNNING, {1, 1}},
        {"parallel all fail", Kind::Parallel, {S::FAILURE, S::FAILURE}, S::FAILURE, {1, 1}},
        {"parallel evaluates all",
         Kind::Parallel,
         {S::SUCCESS, S::FAILURE, S::RUNNING},
         S::RUNNING,
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<NodePtr> children;
        // Plain pointers are enough for reading the counters, since the shared pointers in
        // children keep the leaves alive for the whole pass.
        std::vector<Scripted*> leaves;
        for (S state : c.Children) {
            auto leaf = std::make_shared<Scripted>(state);
            leaves.push_back(leaf.get());
            children.push_back(leaf);
        }
        NodePtr composite = Make(c.Of, children);
        // RUNNING is also the state a node starts with, so the stored state alone does not tell a
        // running node from one never evaluated.
        EXPECT_EQ(composite->State(), S::RUNNING) << "never evaluated";
        EXPECT_EQ(composite->Evaluate(), c.Result);
        EXPECT_EQ(composite->State(), c.Result) << "the result is stored";
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            // A count of 0 proves that the composite stopped before this child, which its result
            // alone could not show.
            EXPECT_EQ(leaves[i]->Evaluations, c.Evaluated[i]) << "child " << i;
        }
        // Nothing is remembered between calls: each call starts again at the first child.
        composite->Evaluate();
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            EXPECT_EQ(leaves[i]->Evaluations, 2 * c.Evaluated[i]) << "child " << i;
        }
    }
}

TEST(BehaviourTree, InvertorSwapsSuccessAndFailureAndKeepsRunning) {
    for (auto [in, out] : {std::pair{S::SUCCESS, S::FAILURE}, std::pair{S::FAILURE, S::SUCCESS},
                           std::pair{S::RUNNING, S::RUNNING}}) {
        auto leaf = std::make_shared<Scripted>(in);
        Invertor invertor(leaf);
        EXPECT_EQ(invertor.Evaluate(), out);
        EXPECT_EQ(invertor.State(), out);
        EXPECT_EQ(leaf->Evaluations, 1);
        // The invertor keeps its node apart from the child list, so the node gets no parent link.
        // Lookups that climb from below therefore end at the decorated node.
        EXPECT_TRUE(invertor.Children().empty()) << "the decorated node is not adopted";
        EXPECT_EQ(leaf->Parent(), nullptr);
    }
}

TEST(BehaviourTree, TheBaseNodeFailsWithoutStoringIt) {
    Node node;
    // The caller gets FAILURE while the stored state keeps its starting value, so for a plain node
    // the two can differ.
    EXPECT_EQ(node.Evaluate(), S::FAILURE);
    EXPECT_EQ(node.State(), S::RUNNING);
}

TEST(BehaviourTree, AnErrorInAChildPassesOutAndLeavesTheStoredStates) {
    for (Kind kind : {Kind::Selector, Kind::Sequence, Kind::Parallel}) {
        auto leaf = std::make_shared<Scripted>(S::SUCCESS);
        NodePtr composite = Make(kind, {leaf});
        NodePtr root = std::make_shared<Invertor>(composite);
        // One succeeding leaf makes each of the three kinds succeed, and the invertor turns that
        // into FAILURE. Both stored states now differ from the starting RUNNING, so a reset caused
        // by the error would be noticed.
        ASSERT_EQ(root->Evaluate(), S::FAILURE);
        leaf->Throws = true;
        // The error passes through the composite and the invertor, and neither catches it or
        // stores a new state on the way.
        EXPECT_THROW(root->Evaluate(), std::runtime_error);
        EXPECT_EQ(composite->State(), S::SUCCESS);
        EXPECT_EQ(root->State(), S::FAILURE);
    }
}

TEST(BehaviourTree, ChildrenAreAdoptedInOrderAndFindTheirRoot) {
    auto a = std::make_shared<Scripted>(S::SUCCESS);
    auto b = std::make_shared<Scripted>(S::SUCCESS);
    // The tree is built from the leaves up, because a node adopts its children when it is
    // constructed.
    auto inner = std::make_shared<Sequence>(std::vector<NodePtr>{a, b});
    auto root = std::make_shared<Selector>(std::vector<NodePtr>{inner});
    EXPECT_EQ(inner->Children(), (std::vector<NodePtr>{a, b}));
    EXPECT_EQ(a->Parent(), inner.get());
    EXPECT_EQ(inner->Parent(), root.get());
    // GetRootParent returns a reference, so addresses are compared to show it is the same node and
    // not an equal one.
    EXPECT_EQ(&Node::GetRootParent(*a), root.get());
    EXPECT_EQ(&Node::GetRootParent(*root), root.get()) << "a node without a parent is its own root";
}

TEST(BehaviourTree, ANodeOutlivingItsParentNoLongerPointsAtIt) {
    auto leaf = std::make_shared<Scripted>(S::SUCCESS);
    auto first = std::make_shared<Sequence>(std::vector<NodePtr>{leaf});
    {
        // The same leaf is adopted a second time. This overwrites its parent link but does not
        // take it out of the first sequence's list.
        auto second = std::make_shared<Sequence>(std::vector<NodePtr>{leaf});
        EXPECT_EQ(leaf->Parent(), second.get()) << "the last adopter is the parent";
        EXPECT_EQ(first->Children().size(), 1u) << "and the first keeps it as a child";
    }
    // When the second sequence dies it clears the link that points at it. The leaf does not go
    // back to the first sequence, though that one still lists it.
    EXPECT_EQ(leaf->Parent(), nullptr);
    leaf->SetData("k", MakeData<int>(1));
    EXPECT_NE(leaf->GetData("k"), nullptr);  // walks no freed parent (the sanitizer build checks)
    // The first sequence is no longer the leaf's parent, so its end has no link to clear and must
    // leave the leaf as it is.
    first.reset();
    EXPECT_EQ(leaf->Parent(), nullptr);
}

// root -> parent -> node, each a plain node.
struct Chain {
    // Members are initialised in the order they are declared, so each node has to stand before the
    // one that adopts it. Holding all three keeps the parents alive while a test climbs from the
    // leaf.
    NodePtr Leaf = std::make_shared<Node>();
    NodePtr Parent = std::make_shared<Node>(std::vector<NodePtr>{Leaf});
    NodePtr Root = std::make_shared<Node>(std::vector<NodePtr>{Parent});
};

// Returns -1 both for an empty value and for one that is not an int, so a test using this must not
// store -1 itself.
int IntOf(const DataValue& v) {
    const int* i = DataAs<int>(v);
    return i != nullptr ? *i : -1;
}

TEST(BehaviourTree, DataIsLookedUpThroughTheParents) {
    {
        Chain t;
        t.Root->SetData("speed", MakeData<int>(3));
        EXPECT_EQ(IntOf(t.Leaf->GetData("speed")), 3) << "a key set only on the root";
        EXPECT_EQ(t.Leaf->GetData("other"), nullptr);
    }
    {
        Chain t;
        t.Parent->SetData("speed", MakeData<int>(5));
        // An entry on the node where the search begins ends it, even when empty, so the 5 on the
        // parent stays hidden. This lets a node mask a shared key for itself.
        t.Leaf->SetData("speed", nullptr);
        EXPECT_EQ(t.Leaf->GetData("speed"), nullptr) << "an empty value on the node itself counts";
    }
    {
        Chain t;
        t.Root->SetData("speed", MakeData<int>(7));
        // The rule differs above the starting node: an empty entry there does not stop the climb,
        // and the root's 7 is found.
        t.Parent->SetData("speed", nullptr);
        EXPECT_EQ(IntOf(t.Leaf->GetData("speed")), 7) << "an empty value above is passed over";
    }
    {
        Chain t;
        t.Root->SetData("speed", MakeData<int>(1));
        t.Root->SetData("speed", MakeData<int>(2));
        EXPECT_EQ(IntOf(t.Leaf->GetData("speed")), 2) << "set again replaces";
    }
}

TEST(BehaviourTree, DataIsSharedNotCopied) {
    Chain t;
    DataValue target = MakeData<std::string>("door");
    // The tree stores the same shared value that the test still holds, so the change made through
    // target below is visible from the leaf without another SetData.
    t.Root->SetData("target", target);
    *DataAs<std::string>(target) = "window";
    EXPECT_EQ(*DataAs<std::string>(t.Leaf->GetData("target")), "window");
    // A wrong type gives null and not an error, so callers have to check the pointer before using
    // it.
    EXPECT_EQ(DataAs<int>(t.Leaf->GetData("target")), nullptr) << "asked as the wrong type";
}

TEST(BehaviourTree, ClearDataRemovesTheNearestEntryOnly) {
    Chain t;
    t.Parent->SetData("key", MakeData<int>(1));
    t.Root->SetData("key", MakeData<int>(2));
    // The search begins at the leaf, finds no entry there and removes the one on the parent, then
    // stops. Each further call takes the next entry up, and the result turns false once none is
    // left on the path.
    EXPECT_TRUE(t.Leaf->ClearData("key"));
    EXPECT_EQ(IntOf(t.Leaf->GetData("key")), 2) << "the parent's entry went, the root's stayed";
    EXPECT_TRUE(t.Leaf->ClearData("key"));
    EXPECT_EQ(t.Leaf->GetData("key"), nullptr);
    EXPECT_FALSE(t.Leaf->ClearData("key"));
}

TEST(BehaviourTree, ClearDataRemovesAnEntryHoldingAnEmptyValue) {
    Chain t;
    t.Leaf->SetData("key", nullptr);
    t.Root->SetData("key", MakeData<int>(4));
    // Removal asks whether the key is there, not whether its value is set. Were the empty entry
    // passed over, the root's 4 would be removed instead.
    EXPECT_TRUE(t.Leaf->ClearData("key"));
    // The root's value becomes visible only now, because the empty entry on the leaf was hiding
    // it.
    EXPECT_EQ(IntOf(t.Leaf->GetData("key")), 4);
}

TEST(BehaviourTree, ANodeUnderAnInvertorDoesNotSeeTheInvertorsData) {
    auto leaf = std::make_shared<Node>();
    auto decorated = std::make_shared<Sequence>(std::vector<NodePtr>{leaf});
    auto invertor = std::make_shared<Invertor>(decorated);
    auto root = std::make_shared<Selector>(std::vector<NodePtr>{invertor});
    // Both values are set above the break: the root adopts the invertor, but the invertor does not
    // adopt the sequence. A climb from the leaf ends at the sequence and meets neither.
    root->SetData("key", MakeData<int>(1));
    invertor->SetData("key", MakeData<int>(2));
    EXPECT_EQ(leaf->GetData("key"), nullptr);
    // ClearData climbs the same path as GetData, so it cannot remove entries beyond the invertor
    // either.
    EXPECT_FALSE(leaf->ClearData("key"));
    decorated->SetData("key", MakeData<int>(3));
    EXPECT_EQ(IntOf(leaf->GetData("key")), 3) << "its own ancestors up to the decorated node";
    EXPECT_EQ(&Node::GetRootParent(*leaf), decorated.get());
}

// The root is set only on request, which gives a tree both with and without one. Leaf has a
// default initialiser, so it already exists when the constructor body calls SetupTree, although it
// is declared further down.
class Tree final : public BTree {
public:
    explicit Tree(bool withRoot) {
        if (withRoot) {
            _root = SetupTree();
        }
    }
    std::shared_ptr<Scripted> Leaf = std::make_shared<Scripted>(S::RUNNING);

protected:
    NodePtr SetupTree() override { return std::make_shared<Sequence>(std::vector<NodePtr>{Leaf}); }
};

TEST(BehaviourTree, TickEvaluatesTheRootOnceAndNothingWithoutOne) {
    Tree withRoot(true);
    withRoot.Tick();
    withRoot.Tick();
    EXPECT_EQ(withRoot.Leaf->Evaluations, 2);
    Tree withoutRoot(false);
    // What matters here is that Tick returns normally with an empty root, since the leaf belongs
    // to no tree and could not be reached anyway.
    withoutRoot.Tick();
    EXPECT_EQ(withoutRoot.Leaf->Evaluations, 0);
}

}  // namespace
