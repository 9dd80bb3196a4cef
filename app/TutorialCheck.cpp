/*
 * Compares one level template with the level data's list and collects a message for each mismatch.
 * It finds the tutorial under the template's root, gathers the rolls of that same root once, and
 * then holds the target and the blocked objects of each waiting step against them. The template is
 * only read.
 */
#include "app/TutorialCheck.h"

#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"
#include "Gameplay/BaseToiletRoll/ToiletRollsController.h"
#include "Gameplay/Tutorial/BaseTutorial.h"
#include "Gameplay/Tutorial/Steps/StepTutorialWaitClick.h"
#include "engine/assets/Template.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace App {

namespace {

using Gameplay::BaseToiletRoll::ToiletRollBase;

// The rolls the rolls controller gathers: its direct children that carry a roll.
std::vector<const ToiletRollBase*> RollsOf(const Engine::SceneObject& root) {
    // Stays empty when there is no controller, so any target or blocked object of a step then
    // counts as foreign. A roll nested deeper, as a grandchild of the controller's object, is not
    // gathered either.
    std::vector<const ToiletRollBase*> rolls;
    const auto* controller = root.GetComponentInChildren<Gameplay::BaseToiletRoll::ToiletRollsController>();
    if (controller == nullptr) {
        return rolls;
    }
    const Engine::SceneObject& holder = controller->GetObject();
    for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
        if (const auto* roll = holder.ChildAt(i).GetComponent<ToiletRollBase>()) {
            rolls.push_back(roll);
        }
    }
    return rolls;
}

}  // namespace

std::vector<std::string> CheckTutorial(const Engine::Template& level, bool listed) {
    std::vector<std::string> faults;
    const Engine::SceneObject& root = level.Root();
    const auto* tutorial = root.GetComponentInChildren<Gameplay::Tutorial::BaseTutorial>();
    if (tutorial == nullptr) {
        if (listed) {
            faults.push_back("LevelsWithTutorial of DataLevels lists it, but it carries no tutorial");
        }
        return faults;
    }
    if (!listed) {
        faults.push_back("it carries a tutorial, but LevelsWithTutorial of DataLevels does not list it");
    }
    if (tutorial->StepCount() == 0) {
        faults.push_back("its tutorial has no steps");
    }
    const auto rolls = RollsOf(root);
    // Compares addresses, not names: a roll of the same name elsewhere does not pass, and neither
    // does null, as the list holds no null.
    const auto isRoll = [&](const ToiletRollBase* roll) {
        return std::find(rolls.begin(), rolls.end(), roll) != rolls.end();
    };
    for (std::int32_t k = 0; k < tutorial->StepCount(); ++k) {
        const std::string step = "tutorial step " + std::to_string(k + 1);
        // dynamic_cast gives null for an empty slot as well as for another kind of step, so both
        // get the message below. Messages count from one: k = 0 is "tutorial step 1".
        const auto* wait = dynamic_cast<const Gameplay::Tutorial::Steps::StepTutorialWaitClick*>(
            tutorial->StepList()[static_cast<std::size_t>(k)].Get());
        if (wait == nullptr) {
            faults.push_back(step + " is not a step that waits for a tap");
            continue;
        }
        if (wait->Target() == nullptr) {
            faults.push_back(step + " has no target roll: nothing could finish it");
        } else if (!isRoll(wait->Target())) {
            faults.push_back(step + " waits for '" + wait->Target()->GetObject().Name() +
                             "', which is not a roll of the level's rolls controller");
        }
        // Each bad entry adds its own message, so two foreign objects in one step give the same
        // line twice.
        for (const auto& blocked : wait->DisabledObjects()) {
            if (!isRoll(blocked.Get())) {
                faults.push_back(step +
                                 " blocks something that is not a roll of the level's rolls controller");
            }
        }
    }
    return faults;
}

}  // namespace App
