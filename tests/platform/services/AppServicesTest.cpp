// Links are recorded, never run through a shell, and only http(s) or store links are accepted.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/services/AppServices.h"

namespace {
class AppServicesTest : public ::testing::Test {
protected:
    FreshRun run;
};
}  // namespace

TEST_F(AppServicesTest, OpensOnlyWebAndStoreLinks) {
    ASSERT_FALSE(AppServices::launchExternally);  // tests never start a browser
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://example.com", true},
        {"market://details?id=com.curbside.game", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://x.com/a b", false},
        {"https://x.com/\n; rm -rf ~", false},
        {"-h", false},
        {"", false},
        {"example.com", false},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(AppServices::openUrl(c.url), c.opened) << c.url;
        EXPECT_EQ(log.errorCount(), c.opened ? 0 : 1) << c.url;
        if (c.opened) expected.push_back(c.url);
        for (const auto& line : log.lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);  // no forged lines
    }
    EXPECT_EQ(AppServices::openedUrls, expected);
}

TEST_F(AppServicesTest, RequestsAreRecordedAndResetAtRestart) {
    AppServices::quit();
    AppServices::releaseUnusedResources();
    AppServices::releaseUnusedResources();
    AppServices::keepScreenOn = true;
    AppServices::openUrl("https://example.com");
    EXPECT_TRUE(AppServices::quitRequested);
    EXPECT_EQ(AppServices::releaseCount, 2);
    EXPECT_EQ(AppServices::appIdentifier(), "com.curbside.game");

    const ClassInfo* cls = Reflect::find("AppServices");
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->findStaticOp("appIdentifier", 0)->call(nullptr, {}).s, "com.curbside.game");
    EXPECT_TRUE(cls->findStaticField("keepScreenOn")->get(nullptr).b);

    Reflect::resetStatics();
    EXPECT_FALSE(AppServices::quitRequested);
    EXPECT_FALSE(AppServices::keepScreenOn);
    EXPECT_EQ(AppServices::releaseCount, 0);
    EXPECT_TRUE(AppServices::openedUrls.empty());
}
