// The page's address is anyone's text: the browser build reads only its known parameters, checks
// each value as strictly as the command line does, and says what it refused.

#include "app/PageQuery.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PageQuery, KnownParametersSetTheirOptions) {
    App::HostOptions options;
    // The seed is 2^64 - 1, the largest an unsigned 64-bit number holds, so a parser that went
    // through a signed or floating type would fail here. The leading '?' is not part of the first
    // name.
    EXPECT_TRUE(
        App::ParsePageQuery("?autoplay=3&seed=18446744073709551615&mute=1&log=debug&scene=QueueDemo", options)
            .empty());
    EXPECT_EQ(options.AutoPlay, 3);
    EXPECT_TRUE(options.SeedGiven);
    EXPECT_EQ(options.Seed, 18446744073709551615ull);
    EXPECT_TRUE(options.Mute);
    EXPECT_EQ(options.LogLevel, "debug");
    EXPECT_EQ(options.Scene, "QueueDemo");
}

TEST(PageQuery, AnEmptyQueryAndEmptyPairsChangeNothing) {
    // Options are made anew for each query, so a value set by one cannot hide in the next.
    for (const char* query : {"", "?", "&&", "?&"}) {
        App::HostOptions options;
        EXPECT_TRUE(App::ParsePageQuery(query, options).empty()) << query;
        EXPECT_EQ(options.AutoPlay, 0) << query;
        EXPECT_FALSE(options.SeedGiven) << query;
        EXPECT_FALSE(options.Mute) << query;
        EXPECT_EQ(options.LogLevel, "info") << query;
    }
}

TEST(PageQuery, BadValuesAndUnknownNamesAreRefusedAndLeaveTheDefaults) {
    struct Case {
        const char* Query;
        const char* Message;  // part of the one message expected
    };
    const Case cases[] = {
        {"autoplay=0", "autoplay takes a number of levels from 1 to"},
        {"autoplay=-1", "not '-1'"},
        {"autoplay=10000001", "autoplay takes"},
        {"autoplay=1e3", "not '1e3'"},
        {"autoplay", "not ''"},
        {"seed=18446744073709551616", "seed takes"},
        {"seed=%31", "not '%31'"},
        {"mute=yes", "mute takes 1 or 0"},
        {"log=verbose", "log takes trace"},
        {"data-dir=/etc", "the page has no parameter 'data-dir'"},
        {"content=..", "no parameter 'content'"},
        {"autoplay=\x01\x7f", "not '\?\?'"},
        {"scene=", "scene takes the name of a scene"},
        {"scene=../Main", "not '../Main'"},
        {"scene=Queue%20Demo", "not 'Queue%20Demo'"},
    };
    for (const Case& c : cases) {
        App::HostOptions options;
        const auto refused = App::ParsePageQuery(c.Query, options);
        // This must stop the test on failure, since refused[0] is read next.
        ASSERT_EQ(refused.size(), 1u) << c.Query;
        EXPECT_NE(refused[0].find(c.Message), std::string::npos) << c.Query << ": " << refused[0];
        EXPECT_EQ(options.AutoPlay, 0) << c.Query;
        EXPECT_FALSE(options.SeedGiven) << c.Query;
        EXPECT_FALSE(options.Mute) << c.Query;
        EXPECT_EQ(options.LogLevel, "info") << c.Query;
        EXPECT_FALSE(options.Scene) << c.Query;
    }
}

TEST(PageQuery, ALongRefusedValueIsCutShortInItsMessage) {
    App::HostOptions options;
    // The message keeps only the start of the 5000 digits, with "..." before the closing quote.
    const auto refused = App::ParsePageQuery("seed=" + std::string(5000, '9'), options);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_LT(refused[0].size(), 120u);
    EXPECT_NE(refused[0].find("...'"), std::string::npos);
}

TEST(PageQuery, OneBadParameterDoesNotStopTheOthers) {
    App::HostOptions options;
    // The good parameter stands between two refused ones, so parsing must go on after a refusal,
    // and each refusal adds its own message.
    const auto refused = App::ParsePageQuery("?mute=maybe&autoplay=2&x=1", options);
    EXPECT_EQ(refused.size(), 2u);
    EXPECT_EQ(options.AutoPlay, 2);
    EXPECT_FALSE(options.Mute);
}

}  // namespace
