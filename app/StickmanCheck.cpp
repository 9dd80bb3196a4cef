/*
 * Checks the stick figures of a level's object tree and returns each fault as a line of text, an
 * empty list meaning none was found. Both entry points gather the figures and stickman rolls by a
 * recursive search from the root. CheckShape tests how a figure is wired (references, hierarchy,
 * walk, animation controllers, trigger) and hands the controller of the model to
 * CheckFigureController, which appends to the same list. CheckPlayed reads only what play left
 * behind in the figures and rolls, so it needs the level that was played and not its template.
 */
#include "app/StickmanCheck.h"

#include "Gameplay/BaseToiletRoll/WithStickman/Stickman.h"
#include "Gameplay/BaseToiletRoll/WithStickman/ToiletRollStickman.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

#include <cmath>
#include <functional>

namespace App::StickmanCheck {

namespace {

using Gameplay::BaseToiletRoll::WithStickman::Stickman;
using Gameplay::BaseToiletRoll::WithStickman::ToiletRollStickman;

// Depth first, an object's own components before its children's, so faults come out in the order
// of the tree.
template <class T>
void Collect(const Engine::SceneObject& o, std::vector<T*>& out) {
    for (T* t : o.GetComponents<T>()) {
        out.push_back(t);
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        Collect(o.ChildAt(i), out);
    }
}

// The pointers lead into the level's own components, so the list must not outlive the level.
template <class T>
std::vector<T*> All(const Engine::SceneObject& level) {
    std::vector<T*> out;
    Collect(level, out);
    return out;
}

bool Under(const Engine::SceneObject& o, const Engine::SceneObject& ancestor) {
    return o.GetTransform().IsChildOf(ancestor.GetTransform());
}

// What the figure's controller must hold for the figure to take, grab and cheer.
void CheckFigureController(const Engine::AnimationController& c, const std::string& who,
                           std::vector<std::string>& faults) {
    for (const char* parameter : {"Roll", "Happy"}) {
        if (c.FindParameter(Engine::Animator::StringToHash(parameter)) < 0) {
            faults.push_back(who + ": its controller has no parameter '" + parameter + "'");
        }
    }
    // FindState and the lookups below use layer 0, so a controller without layers takes the same
    // way out as one without the state.
    const int grab = c.Layers().empty() ? -1 : c.FindState(0, Engine::Animator::StringToHash("Grab_Roll"));
    if (grab < 0) {
        faults.push_back(who + ": its controller has no state 'Grab_Roll' on layer 0");
        // Everything further down indexes the states by grab, which is negative here.
        return;
    }
    const Engine::AnimatorState& state = c.Layers()[0].States[static_cast<std::size_t>(grab)];
    // A state without a clip has a negative index; it counts as 0 frames and is reported by the
    // comparison below.
    const auto& clip = state.Clip >= 0 ? c.Clips()[static_cast<std::size_t>(state.Clip)] : nullptr;
    // Rounded rather than cut off: 1.3 s at 30 frames a second is 39 frames, but the float product
    // may fall just under 39 and would be cut to 38.
    const int frames = clip ? static_cast<int>(std::lround(clip->Length() * clip->FrameRate())) : 0;
    if (frames != Stickman::GrabFrames) {
        faults.push_back(who + ": 'Grab_Roll' plays " + std::to_string(frames) +
                         " frames; the hand closes at frame 17 of " + std::to_string(Stickman::GrabFrames));
    }
    // Something must lead into the grab when "Roll" is set.
    const int roll = c.FindParameter(Engine::Animator::StringToHash("Roll"));
    // A transition from any state of layer 0 will do, and one condition that wants "Roll" true is
    // enough; its other conditions are not looked at.
    bool led = false;
    for (const Engine::AnimatorState& s : c.Layers()[0].States) {
        for (const Engine::AnimatorTransition& t : s.Transitions) {
            for (const Engine::AnimatorCondition& condition : t.Conditions) {
                led |= t.Destination == grab && condition.ParameterIndex == roll && condition.Value;
            }
        }
    }
    if (!led) {
        faults.push_back(who + ": no transition of its controller goes to 'Grab_Roll' when 'Roll' is set");
    }
}

}  // namespace

std::vector<std::string> CheckShape(const Engine::SceneObject& level) {
    std::vector<std::string> faults;
    const std::vector<Stickman*> figures = All<Stickman>(level);
    for (const Stickman* figure : figures) {
        const std::string who = "stick figure '" + figure->GetObject().Name() + "'";
        const Engine::Animator* model = figure->Model();
        const Engine::SceneObject* cabin = figure->BioToilet();
        if (model == nullptr || cabin == nullptr || figure->BoneGrab() == nullptr ||
            figure->BoneCarry() == nullptr || figure->BioToiletAnimator() == nullptr) {
            faults.push_back(who + ": a reference of its model, bones or cabin is not set");
            // The tests below dereference these references, so this figure ends here with one
            // fault; the next figure is still checked.
            continue;
        }
        const Engine::SceneObject& modelObject = model->GetObject();
        for (auto [bone, what] : {std::pair{figure->BoneGrab(), "grabbing hand"},
                                  std::pair{figure->BoneCarry(), "carrying bone"}}) {
            if (!Under(*bone, modelObject)) {
                faults.push_back(who + ": its " + what + " '" + bone->Name() + "' is not under its model '" +
                                 modelObject.Name() + "', so it would not turn and walk with it");
            }
        }
        // The walk moves the model's local position to the cabin's: both need one parent.
        if (cabin->GetTransform().Parent() != modelObject.GetTransform().Parent()) {
            faults.push_back(who + ": its cabin '" + cabin->Name() + "' is not beside its model '" +
                             modelObject.Name() +
                             "' (they need the same parent for the walk to end at the cabin)");
        } else if (glm::length(cabin->GetTransform().LocalPosition() -
                               modelObject.GetTransform().LocalPosition()) < 0.5f) {
            // Reached only when both share a parent, as local positions under different parents
            // cannot be compared. An offset of (0.3, 0, 0.3) is about 0.42 long and is reported;
            // (0.6, 0, 0) passes.
            faults.push_back(who + ": its cabin '" + cabin->Name() +
                             "' stands where the figure stands; the walk goes nowhere");
        }
        if (figure->DurationWalk() <= 0.0f) {
            faults.push_back(who + ": _durationWalk must be above 0 s");
        }
        if (const auto& controller = model->Controller()) {
            CheckFigureController(*controller, who, faults);
        } else {
            faults.push_back(who + ": its model's animator has no controller");
        }
        const auto& cabinController = figure->BioToiletAnimator()->Controller();
        // The null test has to come first; a missing controller and a missing parameter give the
        // same message.
        if (!cabinController || cabinController->FindParameter(Engine::Animator::StringToHash("Open")) < 0) {
            faults.push_back(who + ": its cabin's controller has no parameter 'Open'");
        }
        // One collider must be both a trigger and enabled: a disabled trigger beside an enabled
        // solid collider does not count.
        bool trigger = false;
        for (const Engine::Collider* volume : figure->GetObject().GetComponents<Engine::Collider>()) {
            trigger |= volume->IsTrigger() && volume->Enabled();
        }
        if (!trigger) {
            faults.push_back(who + ": no trigger volume on its object, so no roll can reach it");
        }
    }
    // Looks only for a level with no figure at all. Two rolls and one figure pass here, and a roll
    // left over shows up in CheckPlayed.
    if (figures.empty()) {
        for (const ToiletRollStickman* roll : All<ToiletRollStickman>(level)) {
            faults.push_back("stickman roll '" + roll->GetObject().Name() +
                             "' has no stick figure in its level");
        }
    }
    return faults;
}

// A level with neither figures nor stickman rolls has nothing to report and returns an empty list.
std::vector<std::string> CheckPlayed(const Engine::SceneObject& level) {
    std::vector<std::string> faults;
    for (const Stickman* figure : All<Stickman>(level)) {
        if (!figure->HasArrived()) {
            faults.push_back(
                "stick figure '" + figure->GetObject().Name() +
                "' never carried a roll into its cabin (does its roll's path end in its hands?)");
        }
    }
    // Rolls are checked apart from the figures, since every figure can have arrived while a
    // further roll was never taken.
    for (const ToiletRollStickman* roll : All<ToiletRollStickman>(level)) {
        if (roll->TakenBy() == nullptr) {
            faults.push_back("stickman roll '" + roll->GetObject().Name() +
                             "' was never taken by a stick figure");
        }
    }
    return faults;
}

}  // namespace App::StickmanCheck
