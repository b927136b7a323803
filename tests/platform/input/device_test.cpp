/*
 * Checks the name parsers for Platform and Reachability, and a Device whose state is set and then
 * read back. Each Device test builds its own instance, so the tests share nothing and can run in
 * any order. Opened URLs go into a record and on to an optional handler, packages can be replaced
 * as a whole, and the size and dpi setters report a refusal through their bool result. The
 * calendar follows the system until a source function takes its place.
 */
#include "platform/device/device.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace fw {
namespace {

TEST(DeviceNames, ParseAndPrint) {
    struct PlatformCase {
        std::string text;
        std::optional<Platform> parsed;
    };
    // Names match exactly: a capital letter or an empty string gives nullopt rather than a default
    // platform.
    const PlatformCase platforms[] = {{"android", Platform::Android},
                                      {"desktop", Platform::Desktop},
                                      {"Android", std::nullopt},
                                      {"ios", std::nullopt},
                                      {"", std::nullopt}};
    for (const PlatformCase& c : platforms) {
        EXPECT_EQ(parsePlatform(c.text), c.parsed) << c.text;
        // Rows that expect nullopt have no value to print, so the way back through toString() is
        // tried only for names that parse.
        if (c.parsed) {
            EXPECT_EQ(toString(*c.parsed), c.text);
        }
    }
    struct ReachCase {
        std::string text;
        std::optional<Reachability> parsed;
    };
    const ReachCase reach[] = {{"none", Reachability::NotReachable},
                               {"carrier", Reachability::ReachableViaCarrierDataNetwork},
                               {"lan", Reachability::ReachableViaLocalAreaNetwork},
                               {"wifi", std::nullopt},
                               {"LAN", std::nullopt},
                               {" lan", std::nullopt}};
    for (const ReachCase& c : reach) {
        EXPECT_EQ(parseReachability(c.text), c.parsed) << c.text;
        if (c.parsed) {
            EXPECT_EQ(toString(*c.parsed), c.text);
        }
    }
}

TEST(Device, DefaultsAreAConnectedLandscapePhone) {
    Device d;
    EXPECT_EQ(d.platform(), Platform::Android);
    EXPECT_EQ(d.applicationId(), "com.fieldwork.game");
    EXPECT_EQ(d.reachability(), Reachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(d.screenWidth(), 1280);
    EXPECT_EQ(d.screenHeight(), 720);
    EXPECT_EQ(d.sleepTimeout(), Device::SystemSetting);
    EXPECT_TRUE(d.installedPackages().empty());
}

TEST(Device, OpenedUrlsAreRecordedInOrderAndHandedOn) {
    Device d;
    // Opened before a handler is set, so this address shows up in the record but not in the handed
    // list.
    d.openURL("market://details?id=com.example.a");
    std::vector<std::string> handed;
    d.setUrlHandler([&](const std::string& url) {
        handed.push_back(url);
        // The handler calls openURL() again while the first call is still running. The record must
        // take an address before the handler runs, or "second" would be listed ahead of "first".
        if (url == "https://example.com/first") d.openURL("https://example.com/second");
    });
    d.openURL("https://example.com/first");
    d.openURL("");
    const std::vector<std::string> recorded = {"market://details?id=com.example.a",
                                               "https://example.com/first",
                                               "https://example.com/second", ""};
    EXPECT_EQ(d.openedUrls(), recorded);
    EXPECT_EQ(handed, (std::vector<std::string>{"https://example.com/first",
                                                "https://example.com/second", ""}));
    // A null handler switches handing on off. The count stays at 3: "first", "second" and the
    // empty address.
    d.setUrlHandler(nullptr);
    d.openURL("x");
    EXPECT_EQ(handed.size(), 3u);
    d.clearOpenedUrls();
    EXPECT_TRUE(d.openedUrls().empty());
}

TEST(Device, InstalledPackages) {
    Device d;
    d.installPackage("com.example.farm");
    // Replaces the whole set instead of adding to it, which is why the farm package installed
    // before is gone.
    d.setInstalledPackages({"com.example.truck", "com.example.bus"});
    EXPECT_FALSE(d.isInstalled("com.example.farm"));
    EXPECT_TRUE(d.isInstalled("com.example.bus"));
    d.uninstallPackage("com.example.bus");
    // Removing a name that was not there is harmless and leaves the truck package in place.
    d.uninstallPackage("never.installed");
    EXPECT_FALSE(d.isInstalled("com.example.bus"));
    EXPECT_TRUE(d.isInstalled("com.example.truck"));
}

TEST(Device, ScreenSizeAndDpiRefuseNonPositiveValues) {
    Device d;
    EXPECT_TRUE(d.setScreenSize(720, 1280));
    // A refused call must change neither dimension, even when the other one is valid: after (0,
    // 100) and (100, -1) the size is still 720 by 1280.
    EXPECT_FALSE(d.setScreenSize(0, 100));
    EXPECT_FALSE(d.setScreenSize(100, -1));
    EXPECT_EQ(d.screenWidth(), 720);
    EXPECT_EQ(d.screenHeight(), 1280);
    EXPECT_TRUE(d.setDpi(96));
    EXPECT_FALSE(d.setDpi(0));
    EXPECT_FLOAT_EQ(d.dpi(), 96);
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

TEST(DeviceCalendarTest, RunsOnTheSystemCalendarUntilASourceIsSet) {
    Device d;
    // Read before the device's own clock, so the device's time can only be equal or later while
    // the system clock runs forward.
    CalendarTime before = systemCalendarNow();
    CalendarTime now = d.calendarNow();
    EXPECT_GE(now.unixMilliseconds, before.unixMilliseconds);
    // UTC offsets reach at most 14 hours, which is 840 minutes; abs() applies the same bound to
    // the west.
    EXPECT_LE(std::abs(now.utcOffsetMinutes), 14 * 60);
    // 86'400'000 is 24 * 60 * 60 * 1000, one day in milliseconds. A real clock could not return
    // it, so the result shows that the source was asked.
    d.setCalendarSource([] { return CalendarTime{86'400'000, 120}; });
    EXPECT_EQ(d.calendarNow().unixMilliseconds, 86'400'000);
    EXPECT_EQ(d.calendarNow().utcOffsetMinutes, 120);
}

}  // namespace
}  // namespace fw
