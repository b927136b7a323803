/*
 * Keeps one DialogPlugin per World in a mutex-guarded table and turns the answer to a dialog into
 * a report that subscribers get in a later frame. plugin() makes the entry and starts a routine,
 * which calls deliverDue() after each frame wait. When that routine is destroyed, its Release
 * guard takes the entry out of the table. The player's answers and the default one both go through
 * answer(), so opening the link, clearing the dialog and queueing the report happen in one place.
 */
#include "platform/dialog/dialog_plugin.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/core/routine.h"
#include "platform/core/world.h"
#include "platform/device/device.h"

namespace fw::dialog {

std::string_view stateName(MessageState state) {
    switch (state) {
        case MessageState::OK:
            return "OK";
        case MessageState::YES:
            return "YES";
        case MessageState::Cancel:
            return "Cancel";
        case MessageState::RATED:
            return "RATED";
        case MessageState::REMIND:
            return "REMIND";
        case MessageState::DECLINED:
            return "DECLINED";
        case MessageState::CLOSED:
            return "CLOSED";
    }
    return "?";
}

std::string_view answerName(Answer answer) {
    switch (answer) {
        case Answer::Ok:
            return "ok";
        case Answer::Cancel:
            return "cancel";
        case Answer::Back:
            return "back";
    }
    return "?";
}

std::optional<Answer> answerFromName(std::string_view name) {
    for (Answer a : {Answer::Ok, Answer::Cancel, Answer::Back})
        if (answerName(a) == name) return a;
    return std::nullopt;
}

std::uint64_t DialogPlugin::subscribe(Ref<Component> owner, Handler handler) {
    const std::uint64_t id = nextId_++;
    handlers_.push_back({id, owner, std::move(handler)});
    return id;
}

void DialogPlugin::unsubscribe(std::uint64_t id) {
    std::erase_if(handlers_, [id](const Subscriber& s) { return s.id == id; });
}

void DialogPlugin::showDialog(std::string title, std::string message, std::string yesButton,
                              std::string noButton, std::string url) {
    // The id comes from the same counter as subscriber ids, so the two kinds never share a number.
    // Taking shownAt anew restarts the wait for the default answer.
    shown_ = DialogOnScreen{
        nextId_++,           std::move(title), std::move(message),        std::move(yesButton),
        std::move(noButton), std::move(url),   world_.time().unscaledTime};
}

bool DialogPlugin::answer(Answer answer) {
    if (!shown_) return false;
    // Back matches neither branch below and so keeps CLOSED.
    MessageState state = MessageState::CLOSED;
    if (answer == Answer::Ok) {
        state = MessageState::OK;
        // The URL lives in shown_, so it is opened before the reset below.
        world_.device().openURL(shown_->url);
    } else if (answer == Answer::Cancel) {
        state = MessageState::Cancel;
    }
    shown_.reset();
    // Queued rather than delivered, so no handler runs inside the caller's answer().
    reports_.push_back({state, world_.time().currentFrame()});
    return true;
}

void DialogPlugin::setDefault(std::optional<Answer> answer, double afterSeconds) {
    defaultAnswer_ = answer;
    // A negative wait becomes 0: the dialog is then answered at the next deliverDue().
    defaultAfter_ = afterSeconds < 0 ? 0 : afterSeconds;
}

void DialogPlugin::deliverDue() {
    // The 1e-9 absorbs rounding in the time subtraction: with a 5 s wait, 4.9999999995 s already
    // counts as due.
    if (shown_ && defaultAnswer_ &&
        world_.time().unscaledTime - shown_->shownAt >= defaultAfter_ - 1e-9)
        answer(*defaultAnswer_);
    const std::int64_t now = world_.time().currentFrame();
    // Due reports leave reports_ before a handler runs, so a handler that answers another dialog
    // can append to reports_ without disturbing this loop.
    std::vector<Report> due;
    std::erase_if(reports_, [&](const Report& r) {
        // A report made in frame 10 is kept in frame 10 and goes out in frame 11. This also holds
        // back a default answer taken just above.
        if (r.frame >= now) return false;
        due.push_back(r);
        return true;
    });
    for (const Report& r : due) {
        // A handler may subscribe or unsubscribe: walk the list as it was.
        const std::vector<Subscriber> listed = handlers_;
        for (const Subscriber& s : listed)
            if (s.owner && s.handler) s.handler(r.state);
    }
}

namespace {

struct Table {
    std::mutex mutex;
    std::map<const World*, std::shared_ptr<DialogPlugin>> byWorld;
};

Table& table() {
    static Table* t = new Table;  // Never destroyed, as the ad sandbox's table.
    return *t;
}

// Lives in the routine's coroutine frame, so its destructor runs when the routine ends or is
// destroyed.
struct Release {
    const World* world;
    ~Release() {
        // Declared before the lock and so destroyed after it: the plugin's handlers are freed with
        // the mutex released. A captured object whose destructor called plugin() would otherwise
        // lock the mutex twice.
        std::shared_ptr<DialogPlugin> gone;
        std::lock_guard lock(table().mutex);
        auto it = table().byWorld.find(world);
        if (it == table().byWorld.end()) return;
        gone = std::move(it->second);
        table().byWorld.erase(it);
    }
};

Routine deliver(const World* world, DialogPlugin* plugin) {
    Release release{world};
    for (;;) {
        co_await wait::frame();
        plugin->deliverDue();
    }
}

}  // namespace

DialogPlugin& plugin(World& world) {
    DialogPlugin* made = nullptr;
    {
        std::lock_guard lock(table().mutex);
        // The first lookup inserts an empty slot, which is filled before the lock is dropped.
        auto& slot = table().byWorld[&world];
        if (slot) return *slot;
        slot = std::make_shared<DialogPlugin>(world);
        made = slot.get();
    }
    // Started outside the lock, because the routine's Release takes the same non-recursive mutex.
    world.routines().start(SlotId{}, deliver(&world, made), "DialogPlugin");
    return *made;
}

DialogPlugin* existingPlugin(const World& world) {
    std::lock_guard lock(table().mutex);
    // find() rather than [], so that asking leaves no empty slot behind.
    auto it = table().byWorld.find(&world);
    return it == table().byWorld.end() ? nullptr : it->second.get();
}

}  // namespace fw::dialog
