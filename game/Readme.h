#pragma once
// Readme: an authored page about the project's content (a "Readme" record): an icon, a title and
// sections of text, each with an optional link. Nothing in the game reads it; it is there for the
// people who author content, and the content check loads it like every other record. The authored
// names are lower case, as the page's authors wrote them:
//
//   {"record": "Readme", "fields": {"icon": "paper", "title": "Unroll", "loadedLayout": false,
//    "sections": [{"heading": "Levels", "text": "...", "linkText": "The level table",
//                  "url": "docs/levels.md"}]}}

#include "engine/core/Fields.h"

#include <string>
#include <vector>

struct Readme {
    struct Section {
        std::string Heading;
        std::string Text;
        std::string LinkText;
        std::string Url;

        void VisitFields(Engine::FieldVisitor& v) {
            v.Field("heading", Heading);
            v.Field("text", Text);
            v.Field("linkText", LinkText);
            v.Field("url", Url);
        }
    };

    // A texture named as a UI image names one: a built-in texture or a PNG under content/.
    std::string Icon;
    std::string Title;
    std::vector<Section> Sections;
    bool LoadedLayout = false;

    void VisitFields(Engine::FieldVisitor& v) {
        v.Field("icon", Icon);
        v.Field("title", Title);
        v.Field("sections", Sections);
        v.Field("loadedLayout", LoadedLayout);
    }
};
