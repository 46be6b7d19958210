// Context construction and the start-up failures that end with exit code 101.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/context.hpp"
#include "core/page_script.hpp"
#include "gtk/rendering.hpp"
#include "host_test_support.hpp"

namespace lyrova::docs {
// Without extern a const at namespace scope would be local to this file and would need its value
// here.
extern const DocumentTable kFixtureDocuments;
}

using namespace lyrova;

TEST(Context, BuildsTheSameContentEveryTime) {
    ApplicationContext a = buildApplicationContext(docs::kFixtureDocuments);
    ApplicationContext b = buildApplicationContext(docs::kFixtureDocuments);
    EXPECT_EQ(a.config.productName, "lyrovane");
    EXPECT_EQ(a.config.identifier, "com.qerlan.lyrovane");
    EXPECT_EQ(a.package.version, (SemVer{0, 1, 0}));
    // Has to stop the test on failure, since the reference below would otherwise point into an
    // empty list.
    ASSERT_EQ(a.config.windows.size(), 1u);
    const WindowRecord& w = a.config.windows[0];
    EXPECT_EQ(w.label, "main");
    EXPECT_EQ(w.url, "index.html");
    EXPECT_EQ(w.title, "lyrovane");
    EXPECT_EQ(w.width, 1200);
    EXPECT_EQ(w.height, 700);
    EXPECT_TRUE(w.maximized);
    EXPECT_FALSE(w.decorations);
    EXPECT_FALSE(w.zoomHotkeysEnabled);
    EXPECT_FALSE(w.incognito);
    // Red, green, blue and alpha; 255 makes the colour fully opaque.
    EXPECT_EQ(w.backgroundColor, (std::array<std::uint8_t, 4>{21, 23, 36, 255}));
    EXPECT_EQ(browserArguments(w),
              "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection --autoplay-policy=no-user-gesture-required");
    EXPECT_FALSE(a.config.csp);
    // Compares only how many permissions the two builds grant, not which ones.
    EXPECT_EQ(a.grant.allowed.size(), b.grant.allowed.size());
    EXPECT_EQ(a.manifests.size(), 16u);
    // The icon is referred to, not copied.
    EXPECT_EQ(a.windowIcon.rgba, b.windowIcon.rgba);
    // 4096 bytes are 1024 pixels of four bytes, the 32 by 32 that the next test walks through.
    EXPECT_EQ(a.windowIcon.width * a.windowIcon.height * 4, 4096u);
}

TEST(Context, TheWindowIconHasContentOnATransparentGround) {
    WindowIcon icon = builtInWindowIcon();
    int opaque = 0, violet = 0, blue = 0;
    for (std::uint32_t i = 0; i < 32 * 32; ++i) {
        // Each pixel is four bytes, with alpha last.
        const std::uint8_t* p = icon.rgba + i * 4;
        if (p[3] == 0) continue;
        ++opaque;
        // Counted where the shape covers most of the pixel: edges are anti-aliased.
        if (p[3] >= 128 && p[0] > p[1] && p[2] > p[1]) violet += p[0] > 100;
        // The two counts can overlap: a solid pixel of 120, 60, 200 has red and blue above green
        // and red above 100, so it is violet, and its blue is also the largest, so it is counted
        // here too.
        if (p[3] >= 128 && p[2] > p[0] && p[2] > p[1]) blue++;
    }
    EXPECT_GT(opaque, 100);
    // At least 325 of the 1024 pixels must stay fully transparent, so a filled square would fail.
    EXPECT_LT(opaque, 700);
    EXPECT_GT(violet, 30);
    EXPECT_GT(blue, 30);
    EXPECT_EQ(icon.rgba[3], 0);  // the corner is transparent
}

TEST(Config, VersionsAndAddressesAreChecked) {
    EXPECT_EQ(SemVer::parse("12.0.7"), (SemVer{12, 0, 7}));
    // Exactly three parts are required, digits only and with no leading zero, so "01.2.3" is
    // refused like "1.2".
    for (const char* bad : {"", "1", "1.2", "1.2.x", "01.2.3", "1.2.3.4", "-1.2.3"}) EXPECT_THROW(SemVer::parse(bad), std::runtime_error) << bad;
    Url u = Url::parse("http://localhost:1420/");
    EXPECT_EQ(u.host, "localhost");
    EXPECT_EQ(u.port, 1420);
    // In turn: no scheme, an empty scheme, an empty host, and a port above 65535.
    for (const char* bad : {"localhost", "://x", "http://", "http://h:99999/"}) EXPECT_THROW(Url::parse(bad), std::runtime_error) << bad;
}

TEST(StartupDeathTest, ContextThreadThatCannotStartExits101) {
    StartOptions options;
    options.contextStackSize = SIZE_MAX / 2;  // no system gives a thread this stack
    // The call runs in a child process, so its exit does not end the test program; the text is
    // then looked for in the child's error output.
    EXPECT_EXIT(startApplication(docs::kFixtureDocuments, [] {}, [](ApplicationContext&) { return 0; }, options),
                ::testing::ExitedWithCode(101), "unable to create thread with 8MiB stack");
}

TEST(StartupDeathTest, APanickingConstructionExits101WithoutRunning) {
    StartOptions options;
    // The return type has to be written out: a lambda that only throws would be taken to return
    // void and would not fit the build option.
    options.build = [](const docs::DocumentTable&) -> ApplicationContext { throw std::runtime_error("malformed build data"); };
    EXPECT_EXIT(startApplication(docs::kFixtureDocuments, [] {},
                                 [](ApplicationContext&) {
                                     // If this step were reached it would return 0, the child
                                     // would not exit with 101, and this text would show up in its
                                     // output.
                                     std::fprintf(stderr, "window created\n");
                                     return 0;
                                 },
                                 options),
                ::testing::ExitedWithCode(101),
                "thread 'generated-ctx' panicked: malformed build data\nthe generated application context panicked during its creation");
}

TEST(StartupDeathTest, AFailingRunStepExits101) {
    // An exception from the run step does not leave startApplication; its message is put after a
    // fixed prefix and the process exits.
    EXPECT_EXIT(startApplication(docs::kFixtureDocuments, [] {},
                                 [](ApplicationContext&) -> int { throw std::runtime_error("no display"); }),
                ::testing::ExitedWithCode(101), "error while running the application: no display");
}

TEST(Startup, RunsServicesFirstThenTheContextOnItsOwnThreadThenTheRunStep) {
    std::vector<std::string> order;
    int code = startApplication(
        docs::kFixtureDocuments, [&] { order.push_back("services"); },
        [&](ApplicationContext& c) {
            // Reading the label shows that the context was complete by now; at() throws if there
            // is no window.
            order.push_back("run " + c.config.windows.at(0).label);
            return 0;
        });
    // The run step's return value becomes the result of startApplication.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"services", "run main"}));
}

TEST(PageScript, CarriesTheOsValuesAndCannotBeClosedEarly) {
    PageScriptOptions o;
    o.os.osType = "android";
    // An HTML parser ends a script element at the first closing tag, even inside a quoted string,
    // so this value would cut the script short if it were written in unchanged.
    o.os.version = "</script><script>alert(1)</script>";
    std::string script = pageStartScript(o);
    EXPECT_NE(script.find("\"os_type\":\"android\""), std::string::npos);
    // Searches the whole script, so the value must have been escaped on the way in.
    EXPECT_EQ(script.find("</script>"), std::string::npos);
    EXPECT_NE(script.find("data-host-drag-region"), std::string::npos);
    EXPECT_NE(script.find("/__ipc__/"), std::string::npos);
}

TEST(Rendering, TheGraphicsCardDrawsOnlyWhereThereIsARenderNode) {
    lyrova::testing::TempDir dri;
    // A folder that does not exist answers false and does not throw.
    EXPECT_FALSE(lyrova::gtk::hasGpuRenderNode(dri / "missing"));
    EXPECT_FALSE(lyrova::gtk::hasGpuRenderNode(dri.path()));
    lyrova::testing::writeFileBytes(dri / "card0", "");
    EXPECT_FALSE(lyrova::gtk::hasGpuRenderNode(dri.path()));  // a display card alone renders nothing for us
    lyrova::testing::writeFileBytes(dri / "renderD128", "");
    // The file is empty and card0 is still beside it, so the name of the new entry alone decides.
    EXPECT_TRUE(lyrova::gtk::hasGpuRenderNode(dri.path()));
}
