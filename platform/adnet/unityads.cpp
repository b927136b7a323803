/*
 * Plays an ad network inside the current world's sandbox. Everything the kit remembers sits in one
 * State reached through state(), which both public interfaces share. Full-screen readiness is not
 * stored but worked out from the clock on each query, and a closing ad restarts it by stamping a
 * new time. The banner instead loads through a posted answer, which startBannerLoad numbers so
 * that an outdated one can be told apart.
 */
#include "platform/adnet/unityads.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <utility>

namespace fw::unityads {

namespace {

constexpr adnet::Network kNetwork = adnet::Network::UnityAds;
constexpr const char* kNotInitialized = "Unity Ads is not initialized";

// `loaded` and `wanted` change independently, and the banner is on screen only while both hold: a
// load may finish unseen, and a show may wait for its load.
struct Banner final : adnet::BannerSource {
    std::string placement;
    BannerPosition position = BannerPosition::BottomCenter;
    bool loaded = false;
    bool loading = false;
    bool wanted = false;  // Asked to show and not hidden since.
    BannerOptions showOptions;
    // Raised by every load start and by a destroying hide; an answer carrying an older number is
    // ignored.
    unsigned generation = 0;

    std::optional<adnet::BannerOnScreen> onScreen() const override {
        if (!loaded || !wanted) return std::nullopt;
        return adnet::BannerOnScreen{kNetwork, placement, "unityad",
                                     std::string(positionName(position))};
    }
};

// When a placement was last made to start preloading: initialisation, or its ad closing.
struct Since {
    double time;
    // Kept beside the time so that even a latency of 0 waits for a later frame: stamped in frame
    // 10, ready in frame 11 at the earliest.
    std::int64_t frame;
};

struct State {
    bool supported = true;
    bool initialized = false;
    std::string gameId;
    Since initializedAt{};
    // A placement without an entry here counts from `initializedAt`.
    std::map<std::string, Since, std::less<>> reloadedAt;
    std::set<std::string, std::less<>> showing;
    std::shared_ptr<Banner> banner;
};

State& state(adnet::Sandbox& sb) {
    State& st = sb.kitState<State>();
    // The first call makes the banner and registers it; later calls find it set, so it is added
    // once.
    if (!st.banner) {
        st.banner = std::make_shared<Banner>();
        sb.addBanner(st.banner);
    }
    return st;
}

// Runs `fn` unless `owner` was given and has been removed by then.
std::function<void()> ownedBy(Ref<Component> owner, std::function<void()> fn) {
    return [owner, fn = std::move(fn)] {
        // A default id means no owner was given, so `fn` runs regardless. The owner is tested when
        // the wrapper runs, not when it is made.
        if ((owner.id() == SlotId{} || owner) && fn) fn();
    };
}

bool ready(adnet::Sandbox& sb, std::string_view placement) {
    State& st = state(sb);
    if (!st.supported || !st.initialized || placement.empty()) return false;
    if (st.showing.count(placement)) return false;
    const adnet::UnitSettings s = sb.settings(kNetwork, placement);
    if (!s.fill) return false;
    Since since = st.initializedAt;
    if (auto it = st.reloadedAt.find(placement); it != st.reloadedAt.end()) since = it->second;
    // The small slack absorbs rounding: 0.1 + 0.2 comes out just above 0.3, which would otherwise
    // cost an extra frame.
    return sb.frame() > since.frame && sb.now() + 1e-9 >= since.time + s.latency;
}

// The id alone decides the ad kind: "RewardedVideo" contains "reward" once lowered and is
// rewarded, "video" is not.
bool isRewardedPlacement(std::string_view placement) {
    std::string lower(placement);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("reward") != std::string::npos;
}

void initializeWith(std::string gameId) {
    auto& sb = adnet::sandbox();
    State& st = state(sb);
    // The first non-empty game id wins. Later calls change nothing, so they cannot move the
    // preload start.
    if (st.initialized || !st.supported || gameId.empty()) return;
    st.initialized = true;
    st.gameId = std::move(gameId);
    st.initializedAt = {sb.now(), sb.frame()};
}

void startBannerLoad(adnet::Sandbox& sb, BannerLoadOptions options) {
    State& st = state(sb);
    Banner& b = *st.banner;
    const unsigned gen = ++b.generation;
    if (!st.initialized) {
        b.loading = false;
        sb.post(0, ownedBy(options.owner, [err = options.errorCallback] {
                    adnet::raise(err, std::string(kNotInitialized));
                }));
        return;
    }
    b.loading = true;
    // The outcome is fixed when the load starts; settings changed during the latency do not alter
    // it.
    auto error = sb.loadError(kNetwork, b.placement);
    adnet::Sandbox* sbp = &sb;
    sb.post(sb.settings(kNetwork, b.placement).latency, [sbp, gen, error, options] {
        Banner& b = *state(*sbp).banner;
        // If load 2 starts before load 1 answers, load 1 finds 1 != 2 and runs neither of its
        // callbacks.
        if (b.generation != gen) return;
        b.loading = false;
        // A failed reload also takes down a banner that was loaded before.
        b.loaded = !error;
        if (error) {
            ownedBy(options.owner,
                    [err = options.errorCallback, e = *error] { adnet::raise(err, e); })();
            return;
        }
        ownedBy(options.owner, options.loadCallback)();
        // `wanted` is read after the load callback, so a hide made in that callback suppresses the
        // show callback.
        if (b.wanted) ownedBy(b.showOptions.owner, b.showOptions.showCallback)();
    });
}

}  // namespace

std::string_view resultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "Failed";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Finished:
            return "Finished";
    }
    return "";
}

std::string_view positionName(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft:
            return "top-left";
        case BannerPosition::TopCenter:
            return "top-center";
        case BannerPosition::TopRight:
            return "top-right";
        case BannerPosition::BottomLeft:
            return "bottom-left";
        case BannerPosition::BottomCenter:
            return "bottom-center";
        case BannerPosition::BottomRight:
            return "bottom-right";
        case BannerPosition::Center:
            return "center";
    }
    return "";
}

PlacementContent::PlacementContent(std::string placementId)
    : AdObject(kNetwork, std::move(placementId)) {}

bool PlacementContent::isReady() const {
    auto sb = sandbox();
    return sb && ready(*sb, unit());
}

ShowAdPlacementContent::ShowAdPlacementContent(std::string placementId)
    : PlacementContent(std::move(placementId)) {}

// Asks for readiness again, since the content may be old: a second show while the first is open,
// or before the placement has preloaded again, reports Failed. Without a sandbox no callback runs
// at all.
void ShowAdPlacementContent::show(ShowAdCallbacks callbacks) {
    auto sb = sandbox();
    if (!sb) return;
    auto finish = [cb = callbacks.finishCallback, owner = callbacks.owner](ShowResult r) {
        ownedBy(owner, [cb, r] { adnet::raise(cb, r); })();
    };
    if (!ready(*sb, unit())) {
        sb->post(0, [finish] { finish(ShowResult::Failed); });
        return;
    }
    // Marked before the ad starts, so ready() refuses the placement until the closing step erases
    // it.
    state(*sb).showing.insert(unit());
    adnet::ShowSteps steps;
    steps.opened = ownedBy(callbacks.owner, callbacks.startCallback);
    adnet::Sandbox* sbp = sb.get();
    steps.closed = [sbp, placement = unit(), finish](adnet::Answer a) {
        State& st = state(*sbp);
        st.showing.erase(placement);
        // Stamped before `finish`, so the finish callback already sees the placement preloading
        // anew.
        st.reloadedAt[placement] = {sbp->now(), sbp->frame()};
        const bool watched = a == adnet::Answer::Complete || a == adnet::Answer::Click;
        finish(watched ? ShowResult::Finished : ShowResult::Skipped);
    };
    sb->show(kNetwork, unit(),
             isRewardedPlacement(unit()) ? adnet::FullScreenKind::RewardedVideo
                                         : adnet::FullScreenKind::Interstitial,
             std::move(steps));
}

bool Monetization::isSupported() {
    return state(adnet::sandbox()).supported;
}

// Switching off makes every placement unready but keeps the initialisation and its times, so
// switching on again needs no new preload. An initialize made while off is lost.
void Monetization::setSupported(bool supported) {
    state(adnet::sandbox()).supported = supported;
}

void Monetization::initialize(std::string gameId, bool) {
    initializeWith(std::move(gameId));
}

bool Monetization::isInitialized() {
    return state(adnet::sandbox()).initialized;
}

bool Monetization::isReady(std::string_view placementId) {
    return ready(adnet::sandbox(), placementId);
}

// The kind of content is settled here: a plain one never becomes showable, so callers must ask
// again once the placement is ready.
std::shared_ptr<PlacementContent> Monetization::getPlacementContent(std::string placementId) {
    if (isReady(placementId))
        return std::make_shared<ShowAdPlacementContent>(std::move(placementId));
    return std::make_shared<PlacementContent>(std::move(placementId));
}

void Advertisement::initialize(std::string gameId, bool) {
    initializeWith(std::move(gameId));
}

bool Advertisement::isInitialized() {
    return Monetization::isInitialized();
}

bool Advertisement::isReady(std::string_view placementId) {
    return Monetization::isReady(placementId);
}

void Advertisement::Banner::setPosition(BannerPosition position) {
    state(adnet::sandbox()).banner->position = position;
}

void Advertisement::Banner::load(std::string placementId, BannerLoadOptions options) {
    auto& sb = adnet::sandbox();
    auto& b = *state(sb).banner;
    // Another placement takes the current banner down at once; reloading the same one leaves it up
    // until the answer.
    if (b.placement != placementId) b.loaded = false;
    b.placement = std::move(placementId);
    startBannerLoad(sb, std::move(options));
}

void Advertisement::Banner::show(std::string placementId, BannerOptions options) {
    auto& sb = adnet::sandbox();
    auto& b = *state(sb).banner;
    if (b.placement != placementId) {
        b.loaded = false;
        // Without this, a load pending for the old placement would keep the new one from starting
        // below.
        b.loading = false;
        b.placement = std::move(placementId);
    }
    b.wanted = true;
    // Stored before the branch because a pending load's answer reads the show callback from here.
    b.showOptions = options;
    if (b.loaded)
        sb.post(0, ownedBy(options.owner, options.showCallback));
    else if (!b.loading)
        startBannerLoad(sb, {});
}

void Advertisement::Banner::hide(bool destroy) {
    auto& sb = adnet::sandbox();
    auto& b = *state(sb).banner;
    // Must come before `wanted` is cleared: the hide callback is due only if the banner was on
    // screen.
    if (b.wanted && b.loaded) sb.post(0, ownedBy(b.showOptions.owner, b.showOptions.hideCallback));
    b.wanted = false;
    if (destroy) {
        b.loaded = false;
        b.loading = false;
        // Drops the answer of a load in flight, which would otherwise set `loaded` again. A plain
        // hide lets that load finish unseen.
        ++b.generation;
    }
}

bool Advertisement::Banner::isLoaded() {
    return state(adnet::sandbox()).banner->loaded;
}

bool Advertisement::Banner::isShowing() {
    return state(adnet::sandbox()).banner->onScreen().has_value();
}

}  // namespace fw::unityads
