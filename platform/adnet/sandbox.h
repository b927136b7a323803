#pragma once
// The sandbox behind the three ad network kits (admob.h, audience_network.h, unityads.h): what
// each ad unit answers and when, per world. Every kit callback goes through this queue, so it
// runs on the main thread in a frame later than the call that caused it, in real time (a stopped
// time scale does not hold it back).
//
// Settings are per network and per ad unit (AdMob unit id, Audience Network placement id,
// unityad placement name); the unit "*" sets every unit of a network, and a unit's own setting
// made later wins over it. Defaults: every unit fills 0.5 s after the request; a shown
// full-screen ad stays up 2 s and then the player's answer is `Complete` (rewarded videos are
// watched to the end; other ads simply close). A request with an empty unit id fails with
// kMissingUnitError after the unit's latency.
//
// Lifetime: like the analytics kits, a world's sandbox is made on first use and ends with the
// world, owned by a routine that delivers its callbacks once per frame (also at time scale 0).
// Kit objects keep only a weak reference: after the world is gone their calls do nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {
class World;
}

namespace fw::adnet {

enum class Network { AdMob, AudienceNetwork, UnityAds };

std::string_view networkKey(Network network);  // "admob", "fb", "unityad".
std::optional<Network> networkFromKey(std::string_view key);

// The player's answer to a shown full-screen ad, given when the ad's show time is over.
enum class Answer {
    Close,     // Closes it (a rewarded video closes before the reward).
    Click,     // Clicks it: the app is left, and the ad closes kClickAwaySeconds later.
    Complete,  // Watches to the end: a rewarded video pays, then closes.
    Skip,      // Skips it: closes before the reward.
};
std::string_view answerName(Answer answer);  // "close", "click", "complete", "skip".
std::optional<Answer> answerFromName(std::string_view name);

inline constexpr const char* kMissingUnitError = "Missing ad unit id";
inline constexpr const char* kDefaultNoFillError = "No fill";
inline constexpr double kClickAwaySeconds = 0.5;

struct UnitSettings {
    bool fill = true;
    std::string noFillError = kDefaultNoFillError;  // The failure text when `fill` is off.
    double latency = 0.5;                           // Real seconds from request to answer.
    Answer answer = Answer::Complete;
    double showSeconds = 2.0;  // Real seconds a shown full-screen ad stays up before the answer.
};

enum class FullScreenKind { Interstitial, RewardedVideo };
std::string_view kindName(FullScreenKind kind);  // "interstitial", "rewarded video".

enum class FullScreenState { Showing, LeftApplication };
std::string_view stateName(FullScreenState state);  // "showing", "left application".

// A banner as the screen shows it.
struct BannerOnScreen {
    Network network;
    std::string unit;
    std::string format;    // "standard", "smart", "medium rectangle", "height 50", "unityad".
    std::string position;  // "top", "bottom", "top-left", "top-right", "x,y" or a unityad anchor.
};

// A full-screen ad from `show` until it closes.
struct FullScreenOnScreen {
    std::uint64_t id;
    Network network;
    std::string unit;
    FullScreenKind kind;
    FullScreenState state;
    double shownAt;  // Real time.
};

// What a kit hands to `Sandbox::show`. Each step runs at its moment, guarded by the kit (a step
// for a removed owner or ad object does nothing); unset steps are skipped.
struct ShowSteps {
    std::function<void()> opened;           // The frame after the show.
    std::function<void()> leftApplication;  // Answer Click, at the end of the show time.
    std::function<void()> rewarded;         // Answer Complete on a rewarded video.
    std::function<void(Answer)> closed;     // Last, with the answer given.
};

// A banner's state, asked for by the state listing.
class BannerSource {
  public:
    virtual ~BannerSource() = default;
    virtual std::optional<BannerOnScreen> onScreen() const = 0;  // Empty: not on screen.
};

class Sandbox : public std::enable_shared_from_this<Sandbox> {
  public:
    explicit Sandbox(World& world);
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // Settings; `unit` "*" sets the network's default and clears that setting of its units.
    void setFill(Network network, std::string_view unit, bool fill, std::string noFillError = {});
    void setLatency(Network network, std::string_view unit, double seconds);
    void setAnswer(Network network, std::string_view unit, Answer answer,
                   std::optional<double> showSeconds = std::nullopt);
    UnitSettings settings(Network network, std::string_view unit) const;  // As a request sees it.
    void resetSettings();  // Back to the defaults for every unit.

    // The answer a load of `unit` gets: empty on fill, else the error text.
    std::optional<std::string> loadError(Network network, std::string_view unit) const;

    // Runs `callback` in a later frame, once `delaySeconds` of real time have passed; callbacks
    // due in the same frame run by due time, then in posting order. One that throws is logged.
    void post(double delaySeconds, std::function<void()> callback);
    std::size_t pendingCallbacks() const { return pending_.size(); }
    std::size_t deliverDue();  // The frame's delivery; the sandbox's routine calls it.

    // Puts a full-screen ad on screen and plays the unit's answer through `steps`.
    std::uint64_t show(Network network, std::string unit, FullScreenKind kind, ShowSteps steps);

    // The player answers the topmost full-screen ad now, before its show time is over (the
    // window's close button, a click on the ad, Esc). The same steps run in the same order as
    // the configured answer would, starting in a later frame through the queue, and the
    // configured answer no longer comes. On a rewarded video, Close counts as Skip (no reward)
    // while the show time is not over and as Complete (rewarded) once it is. False when no
    // full-screen ad is up or the topmost one has already been answered.
    bool answerShown(Answer answer);
    bool showing(Network network, std::string_view unit) const;

    // Banners report themselves while they live (kits call these).
    void addBanner(std::weak_ptr<const BannerSource> banner);

    std::vector<BannerOnScreen> bannersOnScreen() const;         // In creation order.
    std::vector<FullScreenOnScreen> fullScreenOnScreen() const;  // In show order.

    // The player's consent as the networks are told it: personalised ads only once it is
    // given (off until then). Fill, latency, answers and the order of callbacks stay the same.
    void setPersonalizedAds(bool personalized) { personalizedAds_ = personalized; }
    bool personalizedAds() const { return personalizedAds_; }

    double now() const;  // Real time of the frame.
    std::int64_t frame() const;
    World& world() { return world_; }

    // Per-world state of a kit, made on first use (unityads keeps its initialisation here).
    template <class T>
    T& kitState() {
        auto& slot = kitStates_[&typeKey<T>];
        if (!slot)
            slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }

  private:
    struct Overrides {
        std::optional<bool> fill;
        std::optional<std::string> noFillError;
        std::optional<double> latency;
        std::optional<Answer> answer;
        std::optional<double> showSeconds;
    };
    struct Pending {
        double due;
        std::int64_t frame;
        std::uint64_t order;
        std::function<void()> run;
    };
    template <class T>
    static inline char typeKey = 0;

    template <class V>
    void setOverride(Network network, std::string_view unit, std::optional<V> Overrides::*member,
                     V value);
    struct Play {
        FullScreenKind kind;
        ShowSteps steps;
        bool answered = false;
    };
    void playAnswer(std::uint64_t id, Answer answer);
    void endShow(std::uint64_t id);
    void setShowState(std::uint64_t id, FullScreenState state);

    World& world_;
    std::map<Network, Overrides> networkDefaults_;
    std::map<std::pair<Network, std::string>, Overrides> units_;
    std::vector<Pending> pending_;
    std::uint64_t nextOrder_ = 0;
    std::vector<FullScreenOnScreen> shows_;
    std::uint64_t nextShow_ = 1;
    std::map<std::uint64_t, Play> plays_;  // The steps still to run per shown ad.
    std::vector<std::weak_ptr<const BannerSource>> banners_;
    std::map<const void*, std::shared_ptr<void>> kitStates_;
    bool personalizedAds_ = false;
};

// The sandbox of `world`, made (with its delivery routine) on first use.
Sandbox& sandbox(World& world);
Sandbox& sandbox();  // Of the current world.
// The current world's sandbox as a weak reference for kit objects; empty without a world.
std::weak_ptr<Sandbox> currentSandbox();
Sandbox* existingSandbox(const World& world);  // Null when nothing made it.

}  // namespace fw::adnet
