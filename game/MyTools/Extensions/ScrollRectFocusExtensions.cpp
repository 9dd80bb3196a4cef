/*
 * Turns a focus point into a normalized scroll position from 0 to 1 and applies it at once or over
 * time. An item is first reduced to its centre in content coordinates, so both kinds of request
 * end in the same point calculation. The immediate calls write the result straight to the view;
 * the gliding ones compute it once as a fixed target and hand it to a shared interpolation
 * routine.
 */
#include "MyTools/Extensions/ScrollRectFocusExtensions.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"

#include <algorithm>

namespace MyTools::Extensions {

namespace {

float Factor(FocusPlacement placement) {
    return placement == FocusPlacement::Center ? 0.5f : 0.7f;
}

}  // namespace

void ScrollRectFocusExtensions::FocusAtPoint(Engine::ScrollView& scrollView, Engine::Vec2 focusPoint,
                                             FocusPlacement placement) {
    scrollView.SetNormalizedPosition(CalculateFocusedScrollPosition(scrollView, focusPoint, placement));
}

void ScrollRectFocusExtensions::FocusOnItem(Engine::ScrollView& scrollView, const Engine::UiRect& item,
                                            FocusPlacement placement) {
    scrollView.SetNormalizedPosition(CalculateFocusedScrollPosition(scrollView, item, placement));
}

Engine::Routine ScrollRectFocusExtensions::FocusAtPointCoroutine(Engine::ScrollView& scrollView,
                                                                 Engine::Vec2 focusPoint, float duration,
                                                                 FocusPlacement placement) {
    // Not a coroutine itself, so the view becomes a Ref before any coroutine state exists.
    return FocusAtPointRoutine(&scrollView, focusPoint, duration, placement);
}

Engine::Routine ScrollRectFocusExtensions::FocusOnItemCoroutine(Engine::ScrollView& scrollView,
                                                                Engine::UiRect& item, float duration,
                                                                FocusPlacement placement) {
    return FocusOnItemRoutine(&scrollView, &item, duration, placement);
}

Engine::Vec2 ScrollRectFocusExtensions::CalculateFocusedScrollPosition(const Engine::ScrollView& scrollView,
                                                                       Engine::Vec2 focusPoint,
                                                                       FocusPlacement placement) {
    // Starting from the current position lets an axis skipped below keep its value.
    Engine::Vec2 position = scrollView.NormalizedPosition();
    const Engine::UiRect* content = scrollView.Content();
    const Engine::UiRect* viewport = scrollView.Viewport();
    if (content == nullptr || viewport == nullptr) {
        Engine::Log::Warn(
            "Scroll view '{}' cannot focus: it needs a content rectangle inside a viewport rectangle",
            scrollView.GetObject().Name());
        return position;
    }
    const float k = Factor(placement);
    const Engine::Vec2 scale(content->GetTransform().LocalScale());
    const bool scrolls[2] = {scrollView.Horizontal(), scrollView.Vertical()};
    for (int axis = 0; axis < 2; ++axis) {
        // The content's scale brings its size and the focus into the units compared with the
        // viewport: 500 units at scale 2 count as 1000.
        const float contentSize = content->Size()[axis] * scale[axis];
        const float viewSize = viewport->Size()[axis];
        const float focus = focusPoint[axis] * scale[axis];
        // The strict size comparison also keeps the divisor below positive.
        if (scrolls[axis] && contentSize > viewSize) {
            // The view can travel contentSize - viewSize. With content 1000, viewport 400 and
            // focus 600, Center gives (600 - 200) / 600 = 0.67 and SevenTenths (600 - 280) / 600 =
            // 0.53; a focus of 100 under Center gives -0.17, clamped to 0.
            position[axis] = std::clamp((focus - k * viewSize) / (contentSize - viewSize), 0.0f, 1.0f);
        }
    }
    return position;
}

Engine::Vec2 ScrollRectFocusExtensions::CalculateFocusedScrollPosition(const Engine::ScrollView& scrollView,
                                                                       const Engine::UiRect& item,
                                                                       FocusPlacement placement) {
    const Engine::UiRect* content = scrollView.Content();
    if (content == nullptr) {
        // The zero point is never used: with no content the overload returns the current position.
        return CalculateFocusedScrollPosition(scrollView, Engine::Vec2(0.0f), placement);  // warns
    }
    // Going through world space lets the item sit at any depth below the content.
    const Engine::Vec3 world =
        item.GetTransform().TransformPoint(Engine::Vec3(item.LocalRect().Center(), 0.0f));
    const Engine::Vec2 local(content->GetTransform().InverseTransformPoint(world));
    // Content-local points are measured from its pivot; the focus rule wants them from the
    // lower-left corner.
    const Engine::Vec2 fromCorner = local + content->Size() * content->Pivot();
    // Passed on unscaled, because the point overload multiplies by the content's scale itself.
    // With size 1000 and pivot 0.5, a local x of 100 arrives as 600.
    return CalculateFocusedScrollPosition(scrollView, fromCorner, placement);
}

Engine::Routine ScrollRectFocusExtensions::FocusAtPointRoutine(Engine::Ref<Engine::ScrollView> scrollView,
                                                               Engine::Vec2 focusPoint, float duration,
                                                               FocusPlacement placement) {
    const Engine::ScrollView* view = scrollView.Get();
    if (view == nullptr) {
        co_return;
    }
    const Engine::Vec2 target = CalculateFocusedScrollPosition(*view, focusPoint, placement);
    co_await LerpToScrollPositionCoroutine(scrollView, target, duration);
}

Engine::Routine ScrollRectFocusExtensions::FocusOnItemRoutine(Engine::Ref<Engine::ScrollView> scrollView,
                                                              Engine::Ref<Engine::UiRect> item,
                                                              float duration, FocusPlacement placement) {
    const Engine::ScrollView* view = scrollView.Get();
    const Engine::UiRect* focused = item.Get();
    if (view == nullptr || focused == nullptr) {
        co_return;
    }
    // The item matters only here; destroying it during the glide does not stop the scrolling.
    const Engine::Vec2 target = CalculateFocusedScrollPosition(*view, *focused, placement);
    co_await LerpToScrollPositionCoroutine(scrollView, target, duration);
}

Engine::Routine ScrollRectFocusExtensions::LerpToScrollPositionCoroutine(
    Engine::Ref<Engine::ScrollView> scrollView, Engine::Vec2 targetNormalizedPos, float duration) {
    Engine::ScrollView* view = scrollView.Get();
    if (view == nullptr) {
        co_return;
    }
    const Engine::Vec2 start = view->NormalizedPosition();
    float elapsed = 0.0f;
    // A duration of 0 or less skips the loop, and with it the division by duration.
    while (elapsed < duration) {
        // Measured from the fixed start rather than the current position, so 0.1 s into a 0.4 s
        // glide is a quarter of the way, whatever else moved the view in between.
        view->SetNormalizedPosition(start + (targetNormalizedPos - start) * (elapsed / duration));
        // Real time: a paused game (time scale 0) still scrolls its menus.
        elapsed += view->GetWorld().GetTime().UnscaledDeltaTime();
        co_await Engine::NextFrame();
        // The view may have been destroyed during the wait, so the old pointer must not be used
        // before this lookup.
        view = scrollView.Get();
        if (view == nullptr) {
            co_return;
        }
    }
    // The loop's last write falls short of the target, since elapsed was still below duration
    // then.
    view->SetNormalizedPosition(targetNormalizedPos);
}

}  // namespace MyTools::Extensions
