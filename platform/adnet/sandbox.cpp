/*
 * Simulates the ad networks for one world: it decides what an ad unit answers and runs the
 * resulting callbacks frame by frame. Settings are layered, with built-in defaults under a
 * network's defaults under a unit's own. Timed work waits in one queue, which post fills and
 * deliverDue empties. A full-screen ad has two records under one id, in shows_ for what is on
 * screen and in plays_ for its steps, and endShow removes both.
 */
#include "platform/adnet/sandbox.h"

#include <algorithm>
#include <exception>

#include "platform/base/log.h"
#include "platform/core/world.h"

namespace fw::adnet {

namespace {

// Due times are sums of doubles, so without this slack a rounding error could delay a callback by
// a frame.
constexpr double kDueTolerance = 1e-9;

// Copies only the values that were set, so the layer below shows through: a network latency of 1
// survives a unit that overrides only its answer.
template <class S>
void applyTo(UnitSettings& out, const S& o) {
    if (o.fill) out.fill = *o.fill;
    if (o.noFillError) out.noFillError = *o.noFillError;
    if (o.latency) out.latency = *o.latency;
    if (o.answer) out.answer = *o.answer;
    if (o.showSeconds) out.showSeconds = *o.showSeconds;
}

}  // namespace

std::string_view networkKey(Network network) {
    switch (network) {
        case Network::AdMob:
            return "admob";
        case Network::AudienceNetwork:
            return "fb";
        case Network::UnityAds:
            return "unityad";
    }
    return "";
}

std::optional<Network> networkFromKey(std::string_view key) {
    // A new network must be added to this list as well as to networkKey.
    for (Network n : {Network::AdMob, Network::AudienceNetwork, Network::UnityAds})
        if (networkKey(n) == key) return n;
    return std::nullopt;
}

std::string_view answerName(Answer answer) {
    switch (answer) {
        case Answer::Close:
            return "close";
        case Answer::Click:
            return "click";
        case Answer::Complete:
            return "complete";
        case Answer::Skip:
            return "skip";
    }
    return "";
}

std::optional<Answer> answerFromName(std::string_view name) {
    for (Answer a : {Answer::Close, Answer::Click, Answer::Complete, Answer::Skip})
        if (answerName(a) == name) return a;
    return std::nullopt;
}

std::string_view kindName(FullScreenKind kind) {
    return kind == FullScreenKind::Interstitial ? "interstitial" : "rewarded video";
}

std::string_view stateName(FullScreenState state) {
    return state == FullScreenState::Showing ? "showing" : "left application";
}

Sandbox::Sandbox(World& world) : world_(world) {}
Sandbox::~Sandbox() = default;

template <class V>
void Sandbox::setOverride(Network network, std::string_view unit,
                          std::optional<V> Overrides::*member, V value) {
    if (unit == "*") {
        networkDefaults_[network].*member = value;
        // A network-wide value wins over unit values set earlier, so this one field is cleared in
        // the network's units and their other fields stay. A unit latency of 2, then 1 for "*",
        // gives 1; a later 3 for the unit gives 3 there.
        for (auto& [key, o] : units_)
            if (key.first == network) (o.*member).reset();
        return;
    }
    units_[{network, std::string(unit)}].*member = std::move(value);
}

void Sandbox::setFill(Network network, std::string_view unit, bool fill, std::string noFillError) {
    setOverride(network, unit, &Overrides::fill, fill);
    // The error text changes only when filling is turned off; an empty one falls back to the
    // default.
    if (!fill)
        setOverride(network, unit, &Overrides::noFillError,
                    noFillError.empty() ? std::string(kDefaultNoFillError) : noFillError);
}

void Sandbox::setLatency(Network network, std::string_view unit, double seconds) {
    setOverride(network, unit, &Overrides::latency, std::max(0.0, seconds));
}

void Sandbox::setAnswer(Network network, std::string_view unit, Answer answer,
                        std::optional<double> showSeconds) {
    setOverride(network, unit, &Overrides::answer, answer);
    if (showSeconds)
        setOverride(network, unit, &Overrides::showSeconds, std::max(0.0, *showSeconds));
}

UnitSettings Sandbox::settings(Network network, std::string_view unit) const {
    UnitSettings s;
    if (auto it = networkDefaults_.find(network); it != networkDefaults_.end())
        applyTo(s, it->second);
    if (auto it = units_.find({network, std::string(unit)}); it != units_.end())
        applyTo(s, it->second);
    return s;
}

void Sandbox::resetSettings() {
    networkDefaults_.clear();
    units_.clear();
}

std::optional<std::string> Sandbox::loadError(Network network, std::string_view unit) const {
    // Checked before the settings, so an empty id fails even where the network fills.
    if (unit.empty()) return std::string(kMissingUnitError);
    UnitSettings s = settings(network, unit);
    if (!s.fill) return s.noFillError;
    return std::nullopt;
}

double Sandbox::now() const {
    return world_.time().unscaledTime;
}

std::int64_t Sandbox::frame() const {
    return world_.time().currentFrame();
}

void Sandbox::post(double delaySeconds, std::function<void()> callback) {
    if (!callback) return;
    // The stored frame keeps even a zero delay out of the current frame; the order number settles
    // ties between equal due times.
    pending_.push_back(
        {now() + std::max(0.0, delaySeconds), frame(), nextOrder_++, std::move(callback)});
}

std::size_t Sandbox::deliverDue() {
    const double t = now();
    const std::int64_t f = frame();
    // Take the due ones out first: a callback may post again, and that one must wait.
    std::vector<Pending> due;
    std::vector<Pending> later;
    // Both conditions must hold: posted at 5.0 with a delay of 0.5, a callback waits for the first
    // later frame at about 5.5 or beyond.
    for (auto& p : pending_)
        (p.frame < f && p.due <= t + kDueTolerance ? due : later).push_back(std::move(p));
    pending_ = std::move(later);
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& p : due) {
        // Caught per callback, so one that throws does not stop the others due in this frame.
        try {
            p.run();
        } catch (const std::exception& e) {
            world_.log().error(std::string("Ad kit callback failed: ") + e.what());
        } catch (...) {
            world_.log().error("Ad kit callback failed");
        }
    }
    return due.size();
}

std::uint64_t Sandbox::show(Network network, std::string unit, FullScreenKind kind,
                            ShowSteps steps) {
    // Read once: changing the unit's settings later does not alter this ad's timed answer.
    const UnitSettings s = settings(network, unit);
    const std::uint64_t id = nextShow_++;
    shows_.push_back({id, network, unit, kind, FullScreenState::Showing, now()});
    // Posted before the answer, so opened comes first even when the show time is 0.
    post(0, std::move(steps.opened));
    plays_[id] = Play{kind, std::move(steps), false};
    // The sandbox owns the pending callbacks, so `this` outlives them.
    post(s.showSeconds, [this, id, answer = s.answer] {
        auto it = plays_.find(id);
        if (it == plays_.end() || it->second.answered) return;  // The player answered first.
        it->second.answered = true;
        playAnswer(id, answer);
    });
    return id;
}

bool Sandbox::answerShown(Answer answer) {
    if (shows_.empty()) return false;
    const FullScreenOnScreen& top = shows_.back();
    auto it = plays_.find(top.id);
    if (it == plays_.end() || it->second.answered) return false;
    // Marked now rather than when the answer plays, so a second call returns false and the timed
    // answer does nothing.
    it->second.answered = true;
    if (top.kind == FullScreenKind::RewardedVideo && answer == Answer::Close) {
        const double show = settings(top.network, top.unit).showSeconds;
        // With a show time of 2 and an ad shown at 10.0, Close at 11.5 becomes Skip and at 12.0
        // Complete.
        answer = now() - top.shownAt + kDueTolerance >= show ? Answer::Complete : Answer::Skip;
    }
    post(0, [this, id = top.id, answer] { playAnswer(id, answer); });
    return true;
}

void Sandbox::playAnswer(std::uint64_t id, Answer answer) {
    auto it = plays_.find(id);
    if (it == plays_.end()) return;
    // Moved out because endShow erases the entry holding them, and the closed step runs after
    // that.
    ShowSteps steps = std::move(it->second.steps);
    const FullScreenKind kind = it->second.kind;
    if (answer == Answer::Click) {
        setShowState(id, FullScreenState::LeftApplication);
        if (steps.leftApplication) steps.leftApplication();
        // Until this runs the ad stays listed as having left the application; no reward is paid on
        // this path.
        post(kClickAwaySeconds, [this, id, closed = std::move(steps.closed)] {
            endShow(id);
            if (closed) closed(Answer::Click);
        });
        return;
    }
    if (answer == Answer::Complete && kind == FullScreenKind::RewardedVideo && steps.rewarded)
        steps.rewarded();
    // Ended before the closed step, so that callback already finds the ad gone from the screen
    // list.
    endShow(id);
    if (steps.closed) steps.closed(answer);
}

bool Sandbox::showing(Network network, std::string_view unit) const {
    return std::any_of(shows_.begin(), shows_.end(), [&](const FullScreenOnScreen& s) {
        return s.network == network && s.unit == unit;
    });
}

void Sandbox::setShowState(std::uint64_t id, FullScreenState state) {
    for (auto& s : shows_)
        if (s.id == id) s.state = state;
}

void Sandbox::endShow(std::uint64_t id) {
    std::erase_if(shows_, [id](const FullScreenOnScreen& s) { return s.id == id; });
    plays_.erase(id);
}

void Sandbox::addBanner(std::weak_ptr<const BannerSource> banner) {
    // Destroyed views leave expired references behind; dropping them here keeps the list from
    // growing with every banner ever made.
    std::erase_if(banners_, [](const auto& b) { return b.expired(); });
    banners_.push_back(std::move(banner));
}

std::vector<BannerOnScreen> Sandbox::bannersOnScreen() const {
    std::vector<BannerOnScreen> out;
    for (const auto& weak : banners_)
        if (auto b = weak.lock())
            if (auto on = b->onScreen()) out.push_back(std::move(*on));
    return out;
}

std::vector<FullScreenOnScreen> Sandbox::fullScreenOnScreen() const {
    return shows_;
}

}  // namespace fw::adnet
