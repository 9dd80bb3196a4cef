// The Readme page loads as a record, in the game's content and from a fixture; a wrong field is a
// content error naming the file and the JSON path.

#include "Readme.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(Readme, LoadsWithItsSections) {
    Testing::GameFixture f(Testing::FixturesDir() / "readme");
    auto load = f.assets->Load<Readme>("Readme");
    ASSERT_TRUE(f.StepUntil([&] { return load.IsDone(); }));
    ASSERT_TRUE(load.Succeeded()) << load.Cause();
    const Readme& page = *load.Result();
    EXPECT_EQ(page.Icon, "paper");
    EXPECT_EQ(page.Title, "Rolls");
    EXPECT_TRUE(page.LoadedLayout);
    ASSERT_EQ(page.Sections.size(), 2u);
    EXPECT_EQ(page.Sections[0].LinkText, "More");
    EXPECT_EQ(page.Sections[0].Url, "docs/levels.md");
    EXPECT_EQ(page.Sections[1].Text, "Second.");
    EXPECT_EQ(page.Sections[1].Url, "") << "a section without a link";
}

TEST(Readme, AWrongFieldNamesTheFileAndThePath) {
    Testing::GameFixture f(Testing::FixturesDir() / "readme");
    auto load = f.assets->Load<Readme>("Broken Readme");
    ASSERT_TRUE(f.StepUntil([&] { return load.IsDone(); }));
    ASSERT_TRUE(load.Failed());
    EXPECT_NE(load.Cause().find("Broken Readme.json"), std::string::npos) << load.Cause();
    EXPECT_NE(load.Cause().find("/fields/sections/1/url"), std::string::npos) << load.Cause();
}

TEST(Readme, TheGamesPageLoads) {
    Testing::GameFixture f(Testing::ContentDir());
    auto load = f.assets->Load<Readme>("Readme");
    ASSERT_TRUE(f.StepUntil([&] { return load.IsDone(); }));
    ASSERT_TRUE(load.Succeeded()) << load.Cause();
    EXPECT_FALSE(load.Result()->Sections.empty());
}

}  // namespace
