/*
 * Builds a full-screen notice from code alone: a canvas that outlives scene changes, a backdrop
 * stretched over it, and three texts placed by fractions of the backdrop. The reason given by the
 * caller gets a capital letter and is wrapped before it is shown.
 */
#include "app/ErrorScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

#include <cctype>
#include <limits>

namespace App {

namespace {

constexpr const char* ObjectName = "Error Screen";

// With size delta and position at zero the rect is exactly the area between its anchors: 0.35 to
// 0.7 of a parent 1000 high runs from 350 to 700.
Engine::UiRect& Stretch(Engine::SceneObject& object, Engine::Vec2 min, Engine::Vec2 max) {
    auto& rect = object.AddComponent<Engine::UiRect>();
    rect.SetAnchors(min, max);
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

void AddText(Engine::SceneObject& parent, const char* name, std::string text, float size, Engine::Vec2 min,
             Engine::Vec2 max, Engine::Color color) {
    Engine::SceneObject& object = parent.CreateChild(name);
    Stretch(object, min, max);
    auto& label = object.AddComponent<Engine::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetColor(color);
}

}  // namespace

// Works in one pass, correcting a line as soon as it is one character too long. At width 7 "aaa
// bbb ccc" turns its second space into a break; at width 4 "abcdef" has no space and becomes
// "abcd" and "ef".
std::string ErrorScreen::Wrap(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t lineStart = 0;
    std::size_t lastSpace = std::string::npos;
    for (char c : text) {
        out.push_back(c == '\n' ? '\n' : c);
        if (c == '\n') {
            lineStart = out.size();
            lastSpace = std::string::npos;
            continue;
        }
        if (c == ' ') {
            lastSpace = out.size() - 1;
        }
        if (out.size() - lineStart > width) {
            // A space that opens the line is no use as a break, as it would leave an empty line
            // behind.
            if (lastSpace != std::string::npos && lastSpace > lineStart) {
                out[lastSpace] = '\n';
                lineStart = lastSpace + 1;
            } else {
                // Puts the break before the newest character, which then starts the next line.
                out.insert(out.size() - 1, 1, '\n');
                lineStart = out.size() - 1;
            }
            // The remembered space now lies before the new line's start and must not be used
            // again.
            lastSpace = std::string::npos;
        }
    }
    return out;
}

void ErrorScreen::Show(Engine::World& world, const std::string& why) {
    Engine::SceneObject& root = world.CreateObject(ObjectName);
    root.MarkSurviveSceneChange();
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.SetSortOrder(std::numeric_limits<std::int32_t>::max());
    root.AddComponent<Engine::CanvasGroup>();  // catches every touch: nothing behind it can be played

    Engine::SceneObject& backdrop = root.CreateChild("Backdrop");
    Stretch(backdrop, {0.0f, 0.0f}, {1.0f, 1.0f});
    backdrop.AddComponent<Engine::UiImage>().SetColor({0.16f, 0.18f, 0.24f, 1.0f});

    const Engine::Color light{0.96f, 0.96f, 0.98f, 1.0f};
    AddText(backdrop, "Title", "Unroll cannot go on", 72.0f, {0.05f, 0.72f}, {0.95f, 0.82f}, light);
    std::string sentence = why;
    // An empty reason has no first letter to change. The cast to unsigned char is needed because
    // toupper is undefined for negative values.
    if (!sentence.empty()) {
        sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    }
    AddText(backdrop, "Why", Wrap(sentence, 40), 40.0f, {0.05f, 0.35f}, {0.95f, 0.7f},
            {0.85f, 0.87f, 0.92f, 1.0f});
    AddText(backdrop, "What to do", "Close the window to quit.", 44.0f, {0.05f, 0.2f}, {0.95f, 0.28f}, light);
}

}  // namespace App
