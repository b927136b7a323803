/*
 * Owns the level's clock, outcome panels, coin payments and scene changes. Start reads the time
 * limit and leaves the game paused until OK_run; each running frame then recomputes the remaining
 * time and fails the level when it runs out. A win or loss reported by the level manager arrives
 * through a hook and ends in LevelCompleted, which pays, unlocks, shows panels and freezes time
 * again. Buttons move between pause, help, restart, menu and next level, with the level index
 * shared through Level_Manager and coins kept in the preferences.
 */
#include "gameplay/outcome/level_changer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "ads/analytics/custom_analytics.h"
#include "ads/links/gameplay_ad_link.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/level/level_table.h"
#include "platform/base/four_digits.h"
#include "platform/core/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/register.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences.h"
#include "startup/config/agame_utils.h"

namespace {

// Positions in the scene's `panels` list, so reordering that list changes which panel each action
// opens. Index 3 is not used here.
constexpr std::size_t kPause = 0, kFailed = 1, kComplete = 2, kHelp = 4, kLevelEnd = 5,
                      kComplete2 = 6, kFailed2 = 7, kObjective = 8;

// A level's row of a per-level list, when the index is inside it.
template <class T>
const T* row(const std::vector<T>& table, std::int32_t level) {
    // The sign is tested before the cast, because a negative level would become a huge unsigned
    // index.
    if (level < 0 || static_cast<std::size_t>(level) >= table.size()) return nullptr;
    return &table[static_cast<std::size_t>(level)];
}

int addCoins(fw::Preferences& prefs, std::int64_t amount) {
    // The sum is made in 64 bits and then clamped, so the balance stops at the limit instead of
    // wrapping: with a 32-bit int, 2147483600 + 100 is stored as 2147483647.
    const std::int64_t total =
        std::clamp<std::int64_t>(prefs.getInt(Level_Manager::money, 0) + amount,
                                 std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    prefs.setInt(Level_Manager::money, static_cast<int>(total));
    return static_cast<int>(total);
}

// The level manager reports a level's end here.
[[maybe_unused]] const bool kOutcomeLinked = [] {
    // Installed while static objects are initialised, as a side effect of the constant. The
    // returned bool tells the caller whether a Level_Changer was found to take the outcome.
    Level_Manager::reportOutcome = [](std::int32_t score, bool complete, std::int32_t fail) {
        fw::Ref<Level_Changer> changer = Level_Changer::instance();
        if (changer) changer->LevelCompleted(score, complete, fail);
        return static_cast<bool>(changer);
    };
    return true;
}();

}  // namespace

fw::Ref<Level_Changer> Level_Changer::instance() {
    // The search through the world runs only while the cached reference is empty; without a world
    // the result is an empty reference.
    if (_instance) return _instance;
    fw::World* world = fw::World::currentOrNull();
    if (!world) return {};
    _instance = world->findObjectOfType<Level_Changer>();
    return _instance;
}

std::string Level_Changer::FormatClock(float seconds) {
    // Negative time reads as zero and fractions are dropped, so 125.7 gives "02:05". Minutes do
    // not roll over into hours: 3725 gives "62:05".
    const double t = std::max(0.0, static_cast<double>(seconds));
    const auto minutes = static_cast<long long>(std::floor(t / 60));
    const auto secs = static_cast<long long>(std::floor(t)) % 60;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, secs);
    return buf;
}

// --- helpers ---

void Level_Changer::show(std::size_t panel, bool on) {
    if (panel < panels.size())
        if (fw::GameObject* p = panels[panel].get()) p->setActive(on);
}

bool Level_Changer::showing(std::size_t panel) const {
    if (panel >= panels.size()) return false;
    fw::GameObject* p = panels[panel].get();
    return p && p->activeSelf();
}

void Level_Changer::setText(const fw::Ref<fw::Text>& text, const std::string& value) {
    if (fw::Text* t = text.get()) t->text = value;
}

// Activates the entry whose index equals the reason and hides the others; a reason outside the
// list, such as -1, hides them all.
void Level_Changer::showOnlyFailure(std::int32_t reason) {
    for (std::size_t i = 0; i < LevelFailedScenerios.size(); ++i)
        if (fw::GameObject* o = LevelFailedScenerios[i].get())
            o->setActive(static_cast<std::int32_t>(i) == reason);
}

void Level_Changer::playMusic(bool on) {
    // Falls back to the live manager when `_manager` is empty. A gap anywhere between manager,
    // audio and music source makes the call do nothing.
    Level_Manager* manager = _manager ? _manager.get() : Level_Manager::instance().get();
    AudioManager* audio = manager ? manager->audio.get() : nullptr;
    fw::AudioSource* music = audio ? audio->BGsource.get() : nullptr;
    if (!music) return;
    if (on)
        music->Play();
    else
        music->Stop();
}

// --- start and clock ---

void Level_Changer::onStart() {
    fw::Preferences& prefs = world().prefs();
    _manager = Level_Manager::instance();
    Level_Manager::time = 0;
    // Time scale is still that of the loading frame here; this frame's time counts before play.
    clockStart_ = world().time().time + world().time().deltaTime;
    // The limit counts only when the current level has a row in `env_Objects`; otherwise onUpdate
    // returns early and the level cannot time out.
    hasTimeLimit_ = false;
    if (Level_Manager* m = _manager.get())
        if (const Level_Objects* env = row(m->env_Objects, Level_Manager::levels)) {
            levelTime = env->levelTime;
            hasTimeLimit_ = true;
        }

    // Writes the default back, so the key exists from the first level on.
    if (prefs.getInt(Level_Manager::rateus, 0) == 0) prefs.setInt(Level_Manager::rateus, 0);
    if (prefs.getString(Level_Manager::isRated, "no") != "yes")
        prefs.setString(Level_Manager::isRated, "no");

    if (Level_Manager::levels > LevelTable::active().lastLevel())
        if (fw::GameObject* next = Next.get()) next->setActive(false);

    // `objectiveTexts` serves only as a switch here: when it is not empty the panel opens, but the
    // text comes from the level table.
    if (objectiveText && !objectiveTexts.empty()) {
        if (const LevelEntry* level = LevelTable::active().at(Level_Manager::levels))
            setText(objectiveText, level->missionText);
        show(kObjective, true);
    }
    if (scoreText) setText(scoreText, fw::fourDigits(prefs.getInt(Level_Manager::money, 0)));
    // Behind the objective panel the clock stands at the whole limit, so the player reads the
    // time the level gives before it starts to run.
    if (hasTimeLimit_) {
        setText(timeText, FormatClock(levelTime));
        setText(timeLimitText, "Time limit " + FormatClock(levelTime));
    }
    fw::AudioListener::volume = prefs.getInt(Level_Manager::isSound_Disable, 0) == 1 ? 0.0f : 1.0f;
    // The level opens paused, which holds both this clock and the objective stages until a button
    // sets the scale again.
    world().setTimeScale(0);
}

void Level_Changer::onUpdate() {
    if (world().time().timeScale <= 0 || !hasTimeLimit_) return;
    // Derived from the start time each frame instead of being counted down, so rounding does not
    // build up. With a limit of 90, a start at 10 and the time at 25.5, 74.5 seconds remain and
    // the clock reads "01:14".
    const float t = levelTime - static_cast<float>(world().time().time - clockStart_);
    Level_Manager::time = t;
    if (t > 0) {
        setText(timeText, FormatClock(t));
    } else if (!levelend) {
        setText(timeText, "00:00");
        // Set before the call so the time-out is reported once. Reason 1 selects the second entry
        // of `LevelFailedScenerios`.
        levelend = true;
        LevelCompleted(0, false, 1);
    }
}

// --- outcome ---

void Level_Changer::LevelCompleted(std::int32_t Score, bool Levelcomp, std::int32_t failScenerio) {
    // Reached both from the manager's hook and from the clock; `failScenerio` matters only when
    // the level was lost.
    fw::Preferences& prefs = world().prefs();
    if (Level_Manager* m = _manager ? _manager.get() : Level_Manager::instance().get()) m->FadeIn();
    world().log().info("Level Ended");
    playMusic(false);

    // Both outcomes' panels are written each time, so a panel left open from the opposite result
    // is closed.
    show(kFailed, !Levelcomp);
    show(kFailed2, !Levelcomp);
    show(kComplete, Levelcomp);
    show(kComplete2, Levelcomp);

    const std::int32_t level = Level_Manager::levels;
    if (Levelcomp) {
        const LevelEntry* entry = LevelTable::active().at(level);
        // Widened before adding, so a large score and reward cannot overflow. A score of 500 with
        // a reward of 1000 pays 1500; a level without a table entry pays the score alone.
        const std::int64_t payment = static_cast<std::int64_t>(Score) + (entry ? entry->reward : 0);
        const std::string total = fw::fourDigits(addCoins(prefs, payment));
        // With a separate reward text, `scoreText` shows the new balance; without one it has to
        // show the payment itself.
        if (rewardText) {
            setText(rewardText, fw::fourDigits(payment));
            setText(scoreText, total);
        } else {
            setText(scoreText, fw::fourDigits(payment));
        }
        setText(coinsText, total);
        // Levels count from 0 while the stored value counts unlocked levels, so only finishing the
        // newest one raises it. Level 2 with 3 unlocked stores 4; replaying level 0 then changes
        // nothing.
        if (prefs.getInt(kUnlockedLevelsKey, 1) == level + 1)
            prefs.setInt(kUnlockedLevelsKey, level + 2);
        world().log().info("Level Complete Panel");
        show(kLevelEnd, true);
        CustomAnalytics::logLevelCompleted("Success", storedCurrentLevel());
        GameplayAdLink::warn(GameplayAdLink::Warning::Gameplay);
    } else {
        world().log().info("Level Failed Panel");
        show(kLevelEnd, true);
        CustomAnalytics::logLevelFailed("Fail", storedCurrentLevel());
        GameplayAdLink::warn(GameplayAdLink::Warning::Gameplay);
        showOnlyFailure(failScenerio);
    }
    // Freezing time also stops onUpdate and the objective stages, so nothing runs on behind the
    // result panel.
    world().setTimeScale(0);
}

// A shorter path than LevelCompleted: it opens one failure panel and its reason, without touching
// music, analytics or the other panels.
void Level_Changer::LevelFailed(std::int32_t LevelFailed) {
    world().log().info("Level Failed");
    show(kFailed, true);
    showOnlyFailure(LevelFailed);
    world().setTimeScale(0);
}

void Level_Changer::UpdateScore(std::int32_t score) {
    // The argument is an amount to add, not a new total, so calling this twice with 100 pays 200
    // coins.
    const int total = addCoins(world().prefs(), score);
    setText(scoreText, fw::fourDigits(total));
}

// --- panels and buttons ---

void Level_Changer::OK_run(fw::ObjectRef diag) {
    // The first press after onStart is what sets the level in motion, by lifting the time scale
    // from 0.
    world().log().info("OK");
    if (fw::GameObject* d = diag.get()) d->setActive(false);
    if (fw::GameObject* m = mask.get()) m->setActive(false);
    world().setTimeScale(1);
}

void Level_Changer::OnPauseClick() {
    // The button toggles, with the panel's own active state as the only record of being paused.
    if (showing(kPause)) {
        show(kPause, false);
        world().setTimeScale(localTimescale);
        if (fw::GameObject* m = mask.get()) m->setActive(false);
        playMusic(true);
    } else {
        show(kPause, true);
        // The scale must be saved before it is zeroed; the other order would store 0 and closing
        // the panel would leave the game frozen.
        localTimescale = static_cast<float>(world().time().timeScale);
        world().setTimeScale(0);
        if (fw::GameObject* m = mask.get()) m->setActive(true);
        playMusic(false);
    }
    CustomAnalytics::logLevelStarted("Pause", storedCurrentLevel());
    GameplayAdLink::warn(GameplayAdLink::Warning::Selection);
}

void Level_Changer::OnResumeClick() {
    show(kPause, false);
    // Goes to normal speed directly and does not use the scale saved by OnPauseClick.
    world().setTimeScale(1);
    if (fw::GameObject* m = mask.get()) m->setActive(false);
    playMusic(true);
    CustomAnalytics::logLevelStarted("OnResume", storedCurrentLevel());
    GameplayAdLink::hideBig();
    GameplayAdLink::requestSmart();
}

void Level_Changer::OnHelpClick() {
    // Read before the panel is switched, because the time scale and mask below depend on the
    // earlier state.
    const bool open = showing(kHelp);
    show(kHelp, !open);
    world().setTimeScale(open ? 1 : 0);
    if (fw::GameObject* m = mask.get()) m->setActive(!open);
}

void Level_Changer::OnRestartClick(bool ad) {
    // `ad` affects only the log; the load is requested either way.
    changeScene(kGameplayScene);
    if (ad) world().log().info("Restart Add");
    CustomAnalytics::logLevelStarted("OnRestart", storedCurrentLevel());
    GameplayAdLink::hideBig();
}

void Level_Changer::OnMainMenuClick(bool ad) {
    changeScene(kMenuScene);
    if (ad) world().log().info("MainMenu Add");
    CustomAnalytics::logLevelStarted("MainMenu", storedCurrentLevel());
    GameplayAdLink::hideBig();
}

void Level_Changer::OnNextCLilck() {
    // With a last level of 9, level 4 moves on to 5, while level 9 keeps its index and is loaded
    // again. The new index is also stored in the preferences.
    if (Level_Manager::levels + 1 <= LevelTable::active().lastLevel()) {
        Level_Manager::levels += 1;
        world().prefs().setInt(kCurrentLevelKey, Level_Manager::levels);
    }
    LoadLevel();
    CustomAnalytics::logLevelStarted("OnNext", storedCurrentLevel());
    GameplayAdLink::hideBig();
}

// Restart and the main menu load spread over frames with activation allowed: this scene stays,
// paused, until the next one is built, and a press while a load runs changes nothing.
void Level_Changer::changeScene(const char* scene) {
    // Loading() keeps its load in the same handle, so a restart or menu press is also ignored
    // while the next level is loading.
    if (loading && !loading->isDone) return;
    loading = world().loadSceneAsync(scene);
}

void Level_Changer::LoadLevel(std::int32_t i) {
    // The index must be set before the load, because the new scene's onStart reads it to pick its
    // time limit and mission text. This overload shows no loading screen.
    Level_Manager::levels = i;
    world().loadScene(kGameplayScene);
}

void Level_Changer::LoadLevel() {
    if (fw::GameObject* screen = loadingImage.get()) screen->setActive(true);
    startRoutine(Loading(), "Loading");
    // A finished level leaves the time scale at 0, while Loading() moves its bars by deltaTime, so
    // normal speed is restored here.
    world().setTimeScale(1);
}

void Level_Changer::LoadLevelOp(fw::Value level) {
    // One named operation covers both overloads: no value loads with the progress bars, an integer
    // loads that level directly, and anything else is logged without loading.
    if (level.isNone()) {
        LoadLevel();
        return;
    }
    std::int32_t i = 0;
    if (fw::Codec<std::int32_t>::from(level, i))
        LoadLevel(i);
    else
        world().log().error("LoadLevel: not a level index: " + fw::toDisplay(level));
}

// The bars keep the fixed pace; a bar never shows more of the load than is ready, so on a slow
// device they wait for the load.
fw::Routine Level_Changer::Loading() {
    loading = world().loadSceneAsync(kGameplayScene);
    // Holds the loaded scene back until the bars have filled, so it cannot replace the loading
    // screen midway.
    loading->allowSceneActivation = false;
    // The pace is kept apart from the displayed value, because the display is capped by the load.
    // At a pace of 40 with a ready share of 0.25 the bar shows 25, and it can catch up as soon as
    // the load does.
    std::vector<float> paced;
    for (const fw::Ref<fw::Slider>& bar : loadingSlider)
        paced.push_back(bar.get() ? bar.get()->value() : 0);
    // The first bar decides when the bars are full; without one (or with one that cannot pass
    // the mark) a single pass is made, so the load is never held forever.
    for (bool full = false; !full;) {
        for (std::size_t i = 0; i < loadingSlider.size(); ++i) {
            if (fw::Slider* s = loadingSlider[i].get()) {
                paced[i] += static_cast<float>(world().time().deltaTime) * kSliderSpeed;
                s->setValue(std::min(paced[i], 100 * loading->readyShare()));
            }
            // The wait sits inside the bar loop, so with three bars each one advances once every
            // three frames.
            co_await fw::wait::frame();
        }
        fw::Slider* first = loadingSlider.empty() ? nullptr : loadingSlider[0].get();
        full = !first || first->value() > kSliderDone || first->maxValue <= kSliderDone ||
               first->value() >= first->maxValue;
    }
    // Activation is released before the bars are topped up to 100, so the scene may change while
    // this last loop is still running.
    loading->allowSceneActivation = true;
    for (const fw::Ref<fw::Slider>& bar : loadingSlider) {
        if (fw::Slider* s = bar.get()) s->setValue(100);
        co_await fw::wait::frame();
    }
}

void Level_Changer::OnReview_Cick() {
    // Recorded on the press itself, before the link opens; onStart leaves a stored "yes" alone.
    world().prefs().setString(Level_Manager::isRated, "yes");
    AGameUtils::rateUsLink();
}

FW_REGISTER(Level_Changer, "Level_Changer") {
    r.staticField("_instance", &Level_Changer::_instance);
    r.field("timeText", &Level_Changer::timeText);
    r.field("scoreText", &Level_Changer::scoreText);
    r.field("coinsText", &Level_Changer::coinsText);
    r.field("rewardText", &Level_Changer::rewardText);
    r.field("timeLimitText", &Level_Changer::timeLimitText);
    r.field("Next", &Level_Changer::Next);
    r.field("panels", &Level_Changer::panels);
    r.field("LevelFailedScenerios", &Level_Changer::LevelFailedScenerios);
    r.field("mask", &Level_Changer::mask);
    r.field("objectiveText", &Level_Changer::objectiveText);
    r.field("objectiveTexts", &Level_Changer::objectiveTexts);
    r.field("loadingImage", &Level_Changer::loadingImage);
    r.field("loadingSlider", &Level_Changer::loadingSlider);
    r.field("_manager", &Level_Changer::_manager);
    r.field("levelend", &Level_Changer::levelend);
    r.field("levelTime", &Level_Changer::levelTime);
    r.field("localTimescale", &Level_Changer::localTimescale);

    r.op("LevelCompleted", &Level_Changer::LevelCompleted);
    r.op("LevelFailed", &Level_Changer::LevelFailed);
    r.op("UpdateScore", &Level_Changer::UpdateScore);
    r.op("OK_run", &Level_Changer::OK_run);
    r.op("OnPauseClick", &Level_Changer::OnPauseClick);
    r.op("OnResumeClick", &Level_Changer::OnResumeClick);
    r.op("OnHelpClick", &Level_Changer::OnHelpClick);
    r.op("OnRestartClick", &Level_Changer::OnRestartClick);
    r.op("OnMainMenuClick", &Level_Changer::OnMainMenuClick);
    r.op("OnNextCLilck", &Level_Changer::OnNextCLilck);
    // The name is bound to the wrapper, which chooses between the two LoadLevel overloads by the
    // value it receives.
    r.op("LoadLevel", &Level_Changer::LoadLevelOp);
    r.op("OnReview_Cick", &Level_Changer::OnReview_Cick);
    r.op("OnFeedback_Cick", &Level_Changer::OnFeedback_Cick);
    r.op("PauseClick_LogEvent", &Level_Changer::PauseClick_LogEvent);
    r.op("LevelComplete_LogEvent", &Level_Changer::LevelComplete_LogEvent);
    r.op("LevelFail_LogEvent", &Level_Changer::LevelFail_LogEvent);
    r.routine("Loading", &Level_Changer::Loading);
}
