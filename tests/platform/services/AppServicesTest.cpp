// Links are recorded, handed to the desktop as they stand (never through a shell) or printed, and
// only http(s) or store links are accepted.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/services/AppServices.h"

#include <cstdlib>

namespace {
class AppServicesTest : public ::testing::Test {
protected:
    FreshRun run;
    // Both settings are static and would carry over into the next test, so they are put back even
    // when an assertion ended the body early.
    void TearDown() override {
        AppServices::launchExternally = false;
        AppServices::opener = saved_;
    }
    // A desktop that records what it is handed and answers `works`.
    void desktop(bool works) {
        AppServices::launchExternally = true;
        // The opener captures this fixture, so it must not stay installed after the fixture is
        // gone; TearDown replaces it in time.
        AppServices::opener = [this, works](const std::string& url) {
            handed_.push_back(url);
            return works;
        };
    }
    std::vector<std::string> handed_;

private:
    // Copied while the fixture is being built, before a test body can call desktop() and replace
    // the opener.
    std::function<bool(const std::string&)> saved_ = AppServices::opener;
};
}  // namespace

TEST_F(AppServicesTest, OpensOnlyWebAndStoreLinks) {
    ASSERT_FALSE(AppServices::launchExternally);  // tests never start a browser
    // The accepted rows cover the web and store schemes, with HTTP showing that case does not
    // matter. The refused ones include a scheme with nothing after it, a link with no scheme,
    // other schemes, and a space or line break inside the link.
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
    AppServices::openUrl("https://example.com");
    EXPECT_TRUE(AppServices::quitRequested);
    EXPECT_EQ(AppServices::releaseCount, 2);
    EXPECT_EQ(AppServices::appIdentifier(), "com.curbside.game");

    const ClassInfo* cls = Reflect::find("AppServices");
    ASSERT_TRUE(cls);
    // A static operation has no object to run on, hence the null instance.
    EXPECT_EQ(cls->findStaticOp("appIdentifier", 0)->call(nullptr, {}).s, "com.curbside.game");
    // The console's `set` goes through the switch, so it reaches the display too.
    EXPECT_TRUE(cls->findStaticField("keepScreenOn")->set(nullptr, Value::of(true)).ok());
    EXPECT_TRUE(AppServices::keepsScreenOn());

    // Puts the registered statics back to their starting values, as a restart would: the release
    // count goes from 2 to 0 and the recorded link is gone.
    Reflect::resetStatics();
    EXPECT_FALSE(AppServices::quitRequested);
    EXPECT_FALSE(AppServices::keepsScreenOn());
    EXPECT_EQ(AppServices::releaseCount, 0);
    EXPECT_TRUE(AppServices::openedUrls.empty());
}

TEST_F(AppServicesTest, TheDesktopGetsTheLinkAsOneArgumentUntouched) {
    // The link is full of characters a shell would act on but has no space, since a space would
    // get it refused before it reached the opener.
    const std::string url = "https://example.com/a;rm${IFS}-rf~|sh&x=`id`$(id)'\"<>*?#frag";
    desktop(true);
    LogCapture log;
    EXPECT_TRUE(AppServices::openUrl(url));
    EXPECT_EQ(handed_, std::vector<std::string>{url});
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(AppServicesTest, ALinkIsPrintedWhenTheDesktopCannotOpenItOrThereIsNone) {
    const std::string url = "https://example.com/privacy?x=1&y=2";
    {
        LogCapture log;  // headless: recorded and printed, never handed on
        EXPECT_TRUE(AppServices::openUrl(url));
        EXPECT_TRUE(log.contains(url));
        EXPECT_EQ(log.errorCount(), 0);
    }
    desktop(false);
    LogCapture log;
    EXPECT_FALSE(AppServices::openUrl(url));
    EXPECT_EQ(handed_.size(), 1u);
    EXPECT_TRUE(log.containsError(url));
}

#if CURBSIDE_SDL && defined(__linux__)
// A desktop with no program to open links: one error line that says so, with the link to open by
// hand, and no process started for nothing.
TEST_F(AppServicesTest, ADesktopWithNoLinkOpenerSaysSoInOneLine) {
    const char* was = std::getenv("PATH");
    const std::string saved = was ? was : "";
    ::setenv("PATH", "/nonexistent-curbside-path", 1);
    AppServices::launchExternally = true;
    const std::string url = "https://example.com/privacy";
    LogCapture log;
    const bool opened = AppServices::openUrl(url);
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_FALSE(opened);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.containsError("no program to open links is installed (xdg-open)"));
    EXPECT_TRUE(log.containsError(url));
}
#endif
