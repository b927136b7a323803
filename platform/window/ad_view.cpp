/*
 * Paints the ads that the world's ad sandbox reports as on screen and turns taps on full-screen
 * ads into answers to it. The sandbox owns the ad state, and this code keeps none of its own.
 * Drawing and tapping share adCloseButtonRect, so the visible cross and its hit area stay the same
 * when both receive the same window size. A world without a sandbox draws nothing and takes no
 * taps.
 */
#include "platform/window/ad_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/adnet/sandbox.h"
#include "platform/core/ui/banner_space.h"
#include "platform/core/world.h"

namespace fw::window {

namespace {

using adnet::Network;

Color networkColor(Network n) {
    switch (n) {
        case Network::AdMob:
            return {0.26f, 0.52f, 0.96f, 1};
        case Network::AudienceNetwork:
            return {0.23f, 0.35f, 0.60f, 1};
        case Network::UnityAds:
            return {0.18f, 0.18f, 0.20f, 1};
    }
    // Reached only by a value outside the listed networks; the switch has no default case.
    return {0.5f, 0.5f, 0.5f, 1};
}

std::string_view networkTitle(Network n) {
    switch (n) {
        case Network::AdMob:
            return "AdMob";
        case Network::AudienceNetwork:
            return "Audience Network";
        case Network::UnityAds:
            return "Unity Ads";
    }
    return "";
}

SDL_FRect sdl(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

// Centres the text on (cx, cy) using the measured texture size, and draws nothing when the cache
// yields no texture.
void label(Painter& p, TextCache& texts, std::string_view text, int px, bool bold, float cx,
           float cy, Color color) {
    TextTexture t = texts.get(text, px, bold, 0);
    if (!t.texture) return;
    p.drawTexture(
        t.texture, nullptr,
        {cx - float(t.width) * 0.5f, cy - float(t.height) * 0.5f, float(t.width), float(t.height)},
        color);
}

// Builds the two diagonal bars as quads inset by a quarter of the width. A 28 pixel box gives an
// inset of 7 and a corner offset of 2.8; the offset does not drop below 2, so the cross stays
// visible when small.
void cross(Painter& p, const SDL_FRect& r, Color c) {
    float t = std::max(2.0f, r.w * 0.1f);
    float m = r.w * 0.25f;
    const SDL_FPoint a[4] = {{r.x + m, r.y + m + t},
                             {r.x + m + t, r.y + m},
                             {r.x + r.w - m, r.y + r.h - m - t},
                             {r.x + r.w - m - t, r.y + r.h - m}};
    const SDL_FPoint b[4] = {{r.x + r.w - m - t, r.y + m},
                             {r.x + r.w - m, r.y + m + t},
                             {r.x + m + t, r.y + r.h - m},
                             {r.x + m, r.y + r.h - m - t}};
    p.fillQuad(a, c);
    p.fillQuad(b, c);
}

}  // namespace

float pixelsPerDp(int width, int height) {
    return screenPixelsPerDp(width, height);
}

// Starts from a 320 × 50 dp banner at the bottom centre, then lets the format change the size and
// the position string move it. Sizes are settled first because the placement depends on them.
Rect bannerRect(const adnet::BannerOnScreen& banner, int width, int height) {
    float dp = pixelsPerDp(width, height);
    float w = float(width), h = float(height);
    float bw = 320 * dp, bh = 50 * dp;
    if (banner.format == "smart" || banner.format == "height 50") bw = w;
    if (banner.format == "medium rectangle") bw = 300 * dp, bh = 250 * dp;
    // Keeps the banner no larger than the window, so the centred and right-aligned positions do
    // not become negative.
    bw = std::min(bw, w);
    bh = std::min(bh, h);
    const std::string& pos = banner.position;
    float x = (w - bw) * 0.5f, y = h - bh;
    // A comma marks explicit coordinates in dp from the top left: "10,20" at 2 pixels per dp gives
    // x 20 and y 40. These are returned as given, without being held inside the window.
    if (auto comma = pos.find(','); comma != std::string::npos) {
        x = std::strtof(pos.c_str(), nullptr) * dp;
        y = std::strtof(pos.c_str() + comma + 1, nullptr) * dp;
        return {x, y, bw, bh};
    }
    // The words combine: "top left" sets y and then x. A string that matches none of them leaves
    // the banner at the bottom centre.
    if (pos.rfind("top", 0) == 0) y = 0;
    if (pos == "center") y = (h - bh) * 0.5f;
    if (pos.find("left") != std::string::npos) x = 0;
    if (pos.find("right") != std::string::npos) x = w - bw;
    return {x, y, bw, bh};
}

Rect adCloseButtonRect(int width, int height) {
    float dp = pixelsPerDp(width, height);
    // The left edge is 40 dp from the right side and the box 28 dp wide, which leaves a 12 dp
    // margin, equal to the one at the top.
    return {float(width) - 40 * dp, 12 * dp, 28 * dp, 28 * dp};
}

bool fullScreenAdUp(World& world) {
    adnet::Sandbox* sandbox = adnet::existingSandbox(world);
    return sandbox && !sandbox->fullScreenOnScreen().empty();
}

bool tapFullScreenAd(World& world, Vec2 point, int width, int height) {
    adnet::Sandbox* sandbox = adnet::existingSandbox(world);
    if (!sandbox) return false;
    std::vector<adnet::FullScreenOnScreen> shown = sandbox->fullScreenOnScreen();
    if (shown.empty()) return false;
    // Tested before the ad's kind, because the button lies on top of the ad and a tap there must
    // not count as a click.
    if (adCloseButtonRect(width, height).contains(point))
        return sandbox->answerShown(adnet::Answer::Close);
    // The last entry is the one drawAds paints on top, so it decides what the tap means. Outside
    // the close button a rewarded video ignores taps and the result is false.
    if (shown.back().kind == adnet::FullScreenKind::Interstitial)
        return sandbox->answerShown(adnet::Answer::Click);
    return false;
}

int drawAds(World& world, Painter& painter, TextCache& texts) {
    adnet::Sandbox* sandbox = adnet::existingSandbox(world);
    if (!sandbox) return 0;
    int drawn = 0;
    float dp = pixelsPerDp(painter.width(), painter.height());
    const Color white{1, 1, 1, 1};
    // Banners are painted before the full-screen ads, so a full-screen ad covers them.
    for (const adnet::BannerOnScreen& b : sandbox->bannersOnScreen()) {
        Rect r = bannerRect(b, painter.width(), painter.height());
        painter.fillRect(sdl(r), networkColor(b.network));
        painter.outlineRect(sdl(r), std::max(1.0f, dp), {1, 1, 1, 0.6f});
        painter.fillRect({r.x + 4 * dp, r.y + 4 * dp, 22 * dp, 14 * dp}, {1, 0.8f, 0.1f, 1});
        // The centre of the badge: 4 + 22 / 2 = 15 dp across and 4 + 14 / 2 = 11 dp down.
        label(painter, texts, "Ad", int(10 * dp), true, r.x + 15 * dp, r.y + 11 * dp,
              {0.1f, 0.1f, 0.1f, 1});
        std::string line = std::string(networkTitle(b.network)) + " test banner";
        // The height limit only matters when the banner is under 40 dp high, since 0.4 × 40 = 16;
        // it shrinks the text in a very low window.
        label(painter, texts, line, int(std::min(16 * dp, r.height * 0.4f)), false,
              r.x + r.width * 0.5f, r.y + r.height * 0.5f, white);
        ++drawn;
    }
    float w = float(painter.width()), h = float(painter.height());
    for (const adnet::FullScreenOnScreen& f : sandbox->fullScreenOnScreen()) {
        bool rewarded = f.kind == adnet::FullScreenKind::RewardedVideo;
        painter.fillRect({0, 0, w, h}, {0.04f, 0.04f, 0.06f, 0.96f});
        Rect card{w * 0.15f, h * 0.15f, w * 0.7f, h * 0.7f};
        painter.fillRect(sdl(card), networkColor(f.network));
        label(painter, texts, rewarded ? "Rewarded video" : "Interstitial", int(28 * dp), true,
              w * 0.5f, card.y + card.height * 0.35f, white);
        label(painter, texts, std::string(networkTitle(f.network)) + " test ad  " + f.unit,
              int(12 * dp), false, w * 0.5f, card.y + card.height * 0.5f, white);
        double show = sandbox->settings(f.network, f.unit).showSeconds;
        // Stops at 0 once the show time has passed, so the countdown does not turn negative while
        // the ad stays up.
        double left = std::max(0.0, show - (sandbox->now() - f.shownAt));
        char text[64];
        // Once the ad has left for the advertiser, this notice replaces the countdown.
        if (f.state == adnet::FullScreenState::LeftApplication)
            std::snprintf(text, sizeof text, "Opening the advertiser...");
        else
            std::snprintf(text, sizeof text, rewarded ? "Reward in %d s" : "Closes in %d s",
                          int(std::ceil(left)));
        label(painter, texts, text, int(16 * dp), false, w * 0.5f, card.y + card.height * 0.7f,
              white);
        // A rewarded video's close button stays dim until the reward is earned.
        SDL_FRect close = sdl(adCloseButtonRect(painter.width(), painter.height()));
        // An interstitial's button is bright from the start; a rewarded one brightens when the
        // countdown reaches 0. The same factor dims both the backing and the cross.
        float closeAlpha = rewarded && left > 0 ? 0.35f : 0.9f;
        painter.fillRect(close, {0, 0, 0, 0.5f * closeAlpha});
        cross(painter, close, {1, 1, 1, closeAlpha});
        ++drawn;
    }
    // Flushed once after all the ads, and also when none were drawn, provided a sandbox exists.
    painter.flush();
    return drawn;
}

}  // namespace fw::window
