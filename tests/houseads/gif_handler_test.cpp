/*
 * Runs the GIF handler, the image view and the advert component together in a real world,
 * advancing it frame by frame. Addresses go into the shared list QuorvaneAds::arlistgif, the
 * handler loads each GIF from the disk cache or by download, and a view then shows a stored one
 * whose name a tap turns into a store link. Cached GIFs are paired with addresses that fail, so a
 * successful load proves the cache was used. The address list and the back-fill switch are
 * class-wide, so they must be set after restoreClassState and before the handler runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "houseads/gif/gif_image_view.h"
#include "houseads/gif/muni_gif.h"
#include "houseads/gif/my_gif_handler.h"
#include "houseads/house_ad_files.h"
#include "platform/core/class_state.h"
#include "platform/core/ui/button.h"
#include "platform/core/ui/image.h"
#include "platform/core/ui/ratio_fitter.h"
#include "platform/core/ui/rect_transform.h"
#include "platform/image/gif_writer.h"
#include "tests/houseads/houseads_fixture.h"

namespace fw::test {
namespace {

using KzvAdSdk::QuorvaneAds;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class GifHandlerTest : public HouseAdsTest {
  protected:
    // The base constructor has already restored the class-wide state, so this switch stays on.
    // Tests that restore the state again in their body have to set it again themselves.
    GifHandlerTest() { QuorvaneAds::isBackFilledEnabled = true; }

    // The component belongs to the current world, so the reference is no longer valid after
    // makeWorld. Loading begins once frames run, which leaves time to fill the address list or add
    // a view after this call.
    MyGifHandler& handler() {
        return world().createObject("GifHandler").addComponent<MyGifHandler>();
    }
    // A GIF view with its raw image and fitter, and the advert on it (enabled with its object).
    GifImageView& view(bool active = true) {
        GameObject& o = world().createObject("GifView");
        // The object stays inactive while it is put together, so that the components are enabled
        // only after their references are set.
        o.setActive(false);
        o.addComponent<RectTransform>();
        auto& raw = o.addComponent<RawImage>();
        auto& fitter = o.addComponent<AspectRatioFitter>();
        auto& v = o.addComponent<GifImageView>();
        v.rawImage = &raw;
        v.aspectRatioFitter = &fitter;
        o.addComponent<MUni_Gif>().gifImageView = &v;
        o.setActive(active);
        return v;
    }
    // Collects the delays of the i-th stored GIF in frame order; at() throws if fewer GIFs are
    // stored.
    std::vector<float> delaysOf(const MyGifHandler& h, std::size_t i) const {
        std::vector<float> out;
        for (const GifFrame& f : h.Gifs.allGifs.at(i)->MyGif) out.push_back(f.delay);
        return out;
    }
    // The first line with exactly this text decides: it must have been logged as an error, not
    // merely logged.
    bool isError(const std::string& line) {
        for (const LogLine& l : world().log().lines())
            if (l.text == line) return l.level == LogLevel::Error;
        return false;
    }
    // Compares only the start of the line, for messages whose ending depends on how the load
    // failed.
    bool errorStarting(const std::string& prefix) {
        for (const LogLine& l : world().log().lines())
            if (l.level == LogLevel::Error && l.text.starts_with(prefix)) return true;
        return false;
    }
};

// Every address points to a file that does not exist, so the GIFs can only come from the cache
// files written first. Their names match because the handler uses the address's file name without
// .gif as the package.
TEST_F(GifHandlerTest, ALaterRunReadsEveryGifFromTheCacheWithoutTheNetwork) {
    const std::vector<std::vector<float>> delays = {{0.1f, 0.2f, 0.3f}, {0.05f, 0.5f}, {1.25f}};
    const std::vector<std::string> packages = {"com.a.one", "com.a.two", "com.a.three"};
    for (std::size_t i = 0; i < packages.size(); ++i) cacheGif(packages[i], delays[i]);
    for (const std::string& p : packages) QuorvaneAds::arlistgif.push_back(missing(p + ".gif"));
    MyGifHandler& h = handler();
    // Adding the component loads nothing by itself; the count moves to 3 only after frames have
    // run.
    EXPECT_EQ(HouseAdSources::gifs(), 0u);
    frames(3);  // Start, then one engine frame per frame read: the first GIF is not in yet.
    EXPECT_TRUE(h.IsEmpty());
    run(1);
    EXPECT_THAT(h.loadedGifs, ElementsAreArray(packages));
    EXPECT_EQ(HouseAdSources::gifs(), 3u);
    for (std::size_t i = 0; i < packages.size(); ++i) {
        SCOPED_TRACE(packages[i]);
        EXPECT_EQ(delaysOf(h, i), delays[i]);
        const MyGifManager& g = *h.Gifs.allGifs[i];
        EXPECT_EQ(g.ID, 0);
        // LoopCount holds the number of frames here, so the three GIFs give 3, 2 and 1.
        EXPECT_EQ(g.LoopCount, static_cast<int>(delays[i].size()));
        EXPECT_EQ(g.Width, 8);
        EXPECT_EQ(g.Height, 6);
        EXPECT_EQ(g.MyGif[0].texture->width(), 8);
        // The white marker pixel from picture() shows that the pixels survived being saved and
        // read back.
        EXPECT_EQ(g.MyGif[0].texture->getPixel32(0, 0), (Rgba8{255, 255, 255, 255}));
    }
    EXPECT_FALSE(logged("get call from outer space"));
    EXPECT_FALSE(h.IsLoadingAnyFromPersistance);
}

// Covers both ways a GIF can come up twice: the same address listed twice in one run, and a second
// pass over the list after the GIF is stored.
TEST_F(GifHandlerTest, AStoredGifIsNotLoadedAgainAndAListedTwiceGifOnce) {
    cacheGif("com.a.one", {0.1f, 0.2f});
    QuorvaneAds::arlistgif = {missing("com.a.one.gif"), missing("com.a.one.gif")};
    MyGifHandler& h = handler();
    run(1);
    EXPECT_THAT(h.loadedGifs, ElementsAre("com.a.one"));
    h.LoadNSaveAll(QuorvaneAds::arlistgif);
    run(0.5);
    EXPECT_THAT(h.loadedGifs, ElementsAre("com.a.one"));
}

// Frame 0 alone does not count as a cache, so the handler turns to the network for that GIF. The
// download fails, and the failure must release the loading flag so that the next GIF gets its
// turn.
TEST_F(GifHandlerTest, AFrameZeroWithoutItsDescriptionIsFetchedAgainAndTheNextGifStillLoads) {
    ASSERT_TRUE(houseads::writeFileAtomically(dataFile("com.a.crashed_gif_0.png"),
                                              picture(8, 6, {1, 2, 3, 255})->encodePNG()));
    cacheGif("com.a.next", {0.1f});
    QuorvaneAds::arlistgif = {missing("com.a.crashed.gif"), missing("com.a.next.gif")};
    MyGifHandler& h = handler();
    EXPECT_FALSE(h.ExistInPersistantData("com.a.crashed"));
    EXPECT_TRUE(h.ExistInPersistantData("com.a.next"));
    const std::size_t from = mark();
    run(1);
    EXPECT_TRUE(logged("get call from outer space", from));
    EXPECT_TRUE(errorStarting("File load error.\n"));
    EXPECT_THAT(h.loadedGifs, ElementsAre("com.a.next"));
    EXPECT_FALSE(h.IsLoadingAnyFromOuterSpace);
}

TEST_F(GifHandlerTest, AViewEnabledBeforeAnyGifShowsTheFirstOneStored) {
    // One address: the loop has ended before its GIF is in, and the view is still served.
    for (int gifs : {1, 3}) {
        SCOPED_TRACE(gifs);
        // The new world uses the same folders, so the second round finds com.a.g0 already cached;
        // the writer keeps those files and adds the other two GIFs.
        makeWorld();
        // This clears the class-wide switch and address list, so it has to come before the lines
        // that set them.
        fw::restoreClassState();
        QuorvaneAds::isBackFilledEnabled = true;
        QuorvaneAds::arlistgif.clear();
        for (int i = 0; i < gifs; ++i) {
            const std::string p = "com.a.g" + std::to_string(i);
            cacheGif(p, {0.1f, 0.1f});
            QuorvaneAds::arlistgif.push_back(missing(p + ".gif"));
        }
        MyGifHandler& h = handler();
        GifImageView& v = view();
        EXPECT_EQ(v.MyGif, nullptr);
        // With nothing stored yet, the enabled view is remembered as the one waiting, and the
        // handler serves it when a GIF arrives.
        EXPECT_EQ(h.LastGifCalledForDisplay.get(), &v);
        run(1);
        ASSERT_NE(v.MyGif, nullptr);
        // Any stored GIF will do here; the test does not depend on which of the three is shown.
        EXPECT_TRUE(h.ExistInArray(v.gifName));
        EXPECT_NE(v.rawImage->texture, nullptr);
    }
}

TEST_F(GifHandlerTest, ATapOpensTheStorePageOfTheGifOnShowOrWarnsWithoutOne) {
    struct Case {
        const char* label;
        bool withGif;
        std::vector<std::string> urls;
    };
    // The case without a GIF has to run first. Cache files outlive makeWorld, so after the other
    // case com.a.one would be found on disk and the view would have something to show.
    const Case cases[] = {
        {"no GIF", false, {}},
        {"a GIF", true, {"market://details?id=com.a.one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        makeWorld();
        fw::restoreClassState();
        QuorvaneAds::isBackFilledEnabled = true;
        QuorvaneAds::arlistgif = {missing("com.a.one.gif")};
        if (c.withGif) cacheGif("com.a.one", {0.1f});
        handler();
        GifImageView& v = view();
        run(0.5);
        // Only lines logged from here on are counted, which ties the warning to the tap and not to
        // the loading before it.
        const std::size_t from = mark();
        v.getComponent<MUni_Gif>()->OnGifaddicon();
        EXPECT_EQ(world().device().openedUrls(), c.urls);
        EXPECT_EQ(count("No Gif to Click", from), c.withGif ? 0 : 1);
    }
}

// The stored delays run from 0.02 to 0.2 seconds, yet the expected pace is a steady 11 pictures a
// second: playback does not follow them.
TEST_F(GifHandlerTest, TenFramesWithDifferentDelaysPlayAtElevenFramesASecondOfRealTime) {
    std::vector<float> delays;
    for (int k = 0; k < 10; ++k) delays.push_back(0.02f * static_cast<float>(k + 1));
    cacheGif("com.a.ten", delays);
    QuorvaneAds::arlistgif = {missing("com.a.ten.gif")};
    handler();
    GifImageView& v = view();
    run(1);
    ASSERT_NE(v.MyGif, nullptr);
    world().setTimeScale(0);  // Paused: the GIF plays on.
    std::vector<int> seen;
    for (int f = 0; f < 120; ++f) {
        frames(1);
        // The view is expected to have chosen its picture from the time before the last step, so
        // that step is taken off again. At t = 0.5 the product is 5.5 and frame 5 is due; at t = 1
        // it is 11, which wraps to frame 1.
        const double t = world().time().unscaledTime - world().time().unscaledDeltaTime;
        EXPECT_EQ(v.frameIndex, static_cast<int>(std::floor(t * 11)) % 10) << f;
        EXPECT_EQ(v.rawImage->texture, v.frames[static_cast<std::size_t>(v.frameIndex)].texture);
        // A picture stays up for about five engine frames (120 / 22), so only changes are
        // recorded.
        if (seen.empty() || seen.back() != v.frameIndex) seen.push_back(v.frameIndex);
    }
    // Two seconds: 22 frame changes, every frame in turn, 0 after 9.
    EXPECT_GE(seen.size(), 22u);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 10);
    // The view stops when its object goes.
    v.gameObject().setActive(false);
    // The index is read after the object is switched off, so a view that kept playing for the next
    // half second would end up on another frame.
    const int stopped = v.frameIndex;
    run(0.5);
    EXPECT_EQ(v.frameIndex, stopped);
}

// The advert needs both the switch and at least one address. If either is missing, it hides its
// own object and turns on the icon, so exactly one of the two is visible in each case.
TEST_F(GifHandlerTest, WithGifsOffTheAdvertHidesAndShowsItsIconInstead) {
    struct Case {
        const char* label;
        bool enabled;
        bool addresses;
        bool shown;
    };
    const Case cases[] = {
        {"on, with addresses", true, true, true},
        {"house ads off", false, true, false},
        {"no GIF addresses", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        makeWorld();
        fw::restoreClassState();
        QuorvaneAds::isBackFilledEnabled = c.enabled;
        QuorvaneAds::arlistgif.clear();
        if (c.addresses) QuorvaneAds::arlistgif = {missing("com.a.one.gif")};
        GameObject& icon = world().createObject("SwitchIcon");
        icon.setActive(false);
        // The view is created inactive because the icon must be attached before the advert is
        // enabled.
        GifImageView& v = view(false);
        v.getComponent<MUni_Gif>()->switchAdicon = &icon;
        // Enabling the object is what makes the advert decide, so the result can be checked at
        // once without running a frame. In the two cases that hide it, the object switches itself
        // off during this call.
        v.gameObject().setActive(true);
        EXPECT_EQ(v.gameObject().activeSelf(), c.shown);
        EXPECT_EQ(icon.activeSelf(), !c.shown);
    }
}

// Only web addresses and paths inside the streaming assets may be fetched. A path that climbs out
// with "..", an absolute path and a file: address all end in the same error, while an empty
// address has its own message.
TEST_F(GifHandlerTest, DownloadsRefuseAnEmptyAddressAndPathsOutsideTheStreamingAssets) {
    struct Case {
        const char* address;
        const char* error;
    };
    const Case cases[] = {
        {"", "URL is nothing."},
        {"../../etc/passwd.gif",
         "File load error.\nnot a web address or a path in the streaming assets"},
        {"/etc/passwd.gif",
         "File load error.\nnot a web address or a path in the streaming assets"},
        {"file:///etc/passwd.gif",
         "File load error.\nnot a web address or a path in the streaming assets"},
    };
    MyGifHandler& h = handler();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Set by hand to stand for a download in progress, so that the check below can tell
        // whether the refusal clears it.
        h.IsLoadingAnyFromOuterSpace = true;
        h.GetFromOuterSpace(c.address);
        // A refusal is reported within two engine frames, as there is no transfer to wait for.
        frames(2);
        EXPECT_TRUE(isError(c.error));
        EXPECT_FALSE(h.IsLoadingAnyFromOuterSpace);  // Later downloads are not held up.
    }
}

// Two separate guards are covered: no GIF at all, and a GIF with no raw image to draw it on. Each
// logs its own error and returns without touching the missing part.
TEST_F(GifHandlerTest, DisplayingNothingLogsAndShowsNothing) {
    GifImageView& v = view();
    v.DisplayMyGif(nullptr);
    EXPECT_TRUE(isError("Gif texture get error."));
    auto gif = std::make_shared<const MyGifManager>(
        "com.a.one", 0, std::vector<GifFrame>{{picture(4, 3, {}), 0.1f}}, 1, 4, 3);
    // The view was built with a raw image, so it is removed here to leave the GIF as the only
    // valid part.
    v.rawImage = nullptr;
    v.DisplayMyGif(gif);
    EXPECT_TRUE(isError("Raw Image or GIF Texture is nothing."));
}

}  // namespace
}  // namespace fw::test

namespace fw::test {
namespace {

// A GIF of `frames` frames of w x h, each of one palette colour, with these delays (1/100 s).
std::vector<std::uint8_t> gifBytes(const std::vector<int>& delays, int w = 12, int h = 8) {
    GifWriterImage image;
    image.width = w;
    image.height = h;
    image.globalPalette = {
        {200, 30, 30, 255}, {30, 200, 30, 255}, {30, 30, 200, 255}, {220, 220, 40, 255}};
    for (std::size_t k = 0; k < delays.size(); ++k) {
        GifWriterFrame f;
        f.width = w;
        f.height = h;
        // Every pixel of a frame gets the same palette index. The palette has four colours, so the
        // index wraps and a fifth frame would have the colour of the first.
        f.indices.assign(static_cast<std::size_t>(w * h), static_cast<std::uint8_t>(k % 4));
        f.delay = delays[k];
        image.frames.push_back(std::move(f));
    }
    return encodeGif(image);
}

using GifDownloadTest = GifHandlerTest;

// Plays two runs of the game on the same folders: the first downloads and stores the GIFs, the
// second must read the same frames and delays with no network.
TEST_F(GifDownloadTest, ThreeGifsDownloadOneAfterTheOtherAndALaterRunReadsThemOffline) {
    const std::vector<std::string> packages = {"com.a.one", "com.a.two", "com.a.three"};
    const std::vector<std::vector<int>> delays = {{10, 20, 30}, {5, 50}, {125}};
    std::vector<std::string> served;
    for (std::size_t i = 0; i < packages.size(); ++i)
        served.push_back(serve(packages[i] + ".gif", gifBytes(delays[i])));
    QuorvaneAds::arlistgif = served;
    MyGifHandler& first = handler();
    // One download at a time: each starts only once the one before it is stored.
    for (int f = 0; f < 180; ++f) {
        frames(1);
        // Each download logs one line when it starts, so with one GIF stored there may be at most
        // two such lines. A third would mean that two downloads overlap.
        ASSERT_LE(count("get call from outer space"), static_cast<int>(first.loadedGifs.size()) + 1)
            << f;
    }
    // The files are looked at only after the writer has finished its pending writes; a GIF listed
    // as loaded may not be on disk yet.
    first.Gifs.writer.waitAll();
    EXPECT_EQ(count("get call from outer space"), 3);
    EXPECT_THAT(first.loadedGifs, ElementsAreArray(packages));
    for (std::size_t i = 0; i < packages.size(); ++i) {
        SCOPED_TRACE(packages[i]);
        const std::string base = houseads::gifCacheBase(dataDir(), packages[i]);
        for (std::size_t k = 0; k < delays[i].size(); ++k)
            EXPECT_TRUE(houseads::fileExists(houseads::gifFrameFile(base, static_cast<int>(k))));
        // Nothing may exist one past the last frame: for the delays 10, 20, 30 the frames are 0 to
        // 2 and file 3 must be absent.
        EXPECT_FALSE(
            houseads::fileExists(houseads::gifFrameFile(base, static_cast<int>(delays[i].size()))));
        EXPECT_TRUE(houseads::fileExists(houseads::gifDescriptionFile(base)));
    }
    // Copied out now because the next makeWorld destroys the first handler along with its GIFs.
    std::vector<std::vector<float>> downloadedDelays;
    for (std::size_t i = 0; i < packages.size(); ++i)
        downloadedDelays.push_back(delaysOf(first, i));

    // The next start of the game: the server is gone, the cache serves every GIF.
    makeWorld();
    fw::restoreClassState();
    QuorvaneAds::isBackFilledEnabled = true;
    QuorvaneAds::arlistgif = {missing("com.a.one.gif"), missing("com.a.two.gif"),
                              missing("com.a.three.gif")};
    world().device().setReachability(Reachability::NotReachable);
    MyGifHandler& second = handler();
    run(1);
    EXPECT_THAT(second.loadedGifs, ElementsAreArray(packages));
    EXPECT_FALSE(logged("get call from outer space"));
    for (std::size_t i = 0; i < packages.size(); ++i) {
        SCOPED_TRACE(packages[i]);
        // Exact equality is intended: the delays written as text must be read back as the same
        // floats the download produced.
        EXPECT_EQ(delaysOf(second, i), downloadedDelays[i]);
        const auto& a = *second.Gifs.allGifs[i];
        EXPECT_EQ(a.Width, 12);
        EXPECT_EQ(a.Height, 8);
        EXPECT_EQ(a.MyGif.size(), delays[i].size());
    }
    // GIF delays are in hundredths of a second, so 10 comes out as 0.1 seconds.
    EXPECT_THAT(downloadedDelays[0], ElementsAre(0.1f, 0.2f, 0.3f));
}

// The bytes carry a correct signature but stop two bytes into the screen description, so the
// download succeeds and the decoding fails. Nothing may be stored for it, and the queue must go
// on.
TEST_F(GifDownloadTest, ABrokenGifIsNotStoredAndTheNextOneStillLoads) {
    QuorvaneAds::arlistgif = {serve("com.a.bad.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 2}),
                              serve("com.a.good.gif", gifBytes({10, 10}))};
    MyGifHandler& h = handler();
    run(2);
    h.Gifs.writer.waitAll();
    EXPECT_TRUE(isError("Gif texture get error."));
    EXPECT_THAT(h.loadedGifs, ElementsAre("com.a.good"));
    EXPECT_FALSE(houseads::fileExists(dataFile("com.a.bad_gif_0.png")));
}

// Unlike the failed fetch tested earlier, the server has the GIF this time. The writer keeps the
// old frame 0 and adds frame 1 and the description, after which the cache counts as whole.
TEST_F(GifDownloadTest, ACrashedCacheIsCompletedByTheFetchAndReadNextTime) {
    // Frame 0 left by an earlier crash, without the description or frame 1.
    ASSERT_TRUE(houseads::writeFileAtomically(dataFile("com.a.crashed_gif_0.png"),
                                              picture(12, 8, {9, 9, 9, 255})->encodePNG()));
    QuorvaneAds::arlistgif = {serve("com.a.crashed.gif", gifBytes({10, 40}))};
    MyGifHandler& h = handler();
    run(2);
    h.Gifs.writer.waitAll();
    EXPECT_THAT(h.loadedGifs, ElementsAre("com.a.crashed"));
    EXPECT_TRUE(houseads::fileExists(dataFile("com.a.crashed_gif_1.png")));
    EXPECT_TRUE(houseads::fileExists(dataFile("com.a.crashed_gif_.txt")));
    EXPECT_TRUE(h.ExistInPersistantData("com.a.crashed"));
}

}  // namespace
}  // namespace fw::test

namespace fw::test {
namespace {

// The native panels' GIF fallback authors its advert without references: the view on its own
// object and a tap through the object's button.
TEST_F(GifHandlerTest, AnAdvertWithoutReferencesDrivesTheViewAndTheButtonOnItsObject) {
    cacheGif("com.a.one", {0.1f, 0.1f});
    QuorvaneAds::arlistgif = {missing("com.a.one.gif")};
    handler();
    // The GIF is stored before the advert exists, so the view can show it as soon as it is
    // enabled.
    run(0.5);
    GameObject& o = world().createObject("GifSplash");
    o.setActive(false);
    o.addComponent<RectTransform>();
    auto& raw = o.addComponent<RawImage>();
    o.addComponent<AspectRatioFitter>();
    auto& v = o.addComponent<GifImageView>();
    // No reference is assigned on the view or the advert, so each has to find its partners among
    // the components of this object. The object is still inactive, which lets the button be added
    // before any of them is enabled.
    o.addComponent<MUni_Gif>();
    auto& button = o.addComponent<Button>();
    o.setActive(true);
    // No frame has run since the object was activated, so the name and the first picture must have
    // been set during activation.
    EXPECT_EQ(v.gifName, "com.a.one");
    EXPECT_EQ(raw.texture, v.frames.at(0).texture);
    // The tap goes through the button, not through a direct call to the advert, which proves that
    // the advert attached itself to it.
    ASSERT_TRUE(button.click());
    EXPECT_THAT(world().device().openedUrls(), ElementsAre("market://details?id=com.a.one"));
}

}  // namespace
}  // namespace fw::test
