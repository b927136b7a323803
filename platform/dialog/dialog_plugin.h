#pragma once
// The native dialog kit: an operating-system dialog with a title, a text and a positive and a
// negative button. The positive button opens the dialog's link through the device and reports
// `OK`, the negative one reports `Cancel`; a dialog dismissed another way (the back key, Esc)
// reports `CLOSED`. Reports reach every subscriber in a later frame, on the main thread and in
// real time (a stopped time scale does not hold them back); a subscriber whose component is gone
// is skipped.
//
// Sandbox: nobody presses anything on a headless device, so a dialog that stays up for
// `defaultAfterSeconds` of real time takes the configured default answer (Cancel after 5 s
// unless set otherwise; none keeps it up). The harness and the window answer it earlier.
//
// Lifetime: like the ad sandbox, a world's plugin is made on first use and ends with the world,
// owned by a routine that delivers its reports once per frame (also at time scale 0).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"

namespace fw {
class World;
class Component;
}  // namespace fw

namespace fw::dialog {

enum class MessageState : int {
    OK = 0,
    YES = 1,
    Cancel = 2,
    RATED = 3,
    REMIND = 4,
    DECLINED = 5,
    CLOSED = 6
};
std::string_view stateName(MessageState state);  // "OK", "YES", "Cancel", ... "CLOSED".

// What the player does with a dialog on screen.
enum class Answer { Ok, Cancel, Back };
std::string_view answerName(Answer answer);  // "ok", "cancel", "back".
std::optional<Answer> answerFromName(std::string_view name);

struct DialogOnScreen {
    std::uint64_t id = 0;
    std::string title, message, yesButton, noButton, url;
    double shownAt = 0;  // Real time.
};

class DialogPlugin {
  public:
    using Handler = std::function<void(MessageState)>;

    explicit DialogPlugin(World& world) : world_(world) {}
    DialogPlugin(const DialogPlugin&) = delete;
    DialogPlugin& operator=(const DialogPlugin&) = delete;

    // Adds a completion handler owned by `owner`; the id removes it again.
    std::uint64_t subscribe(Ref<Component> owner, Handler handler);
    void unsubscribe(std::uint64_t id);
    std::size_t subscriberCount() const { return handlers_.size(); }

    // Shows a dialog; one already up is replaced without a report.
    void showDialog(std::string title, std::string message, std::string yesButton,
                    std::string noButton, std::string url);
    const std::optional<DialogOnScreen>& shown() const { return shown_; }
    // The player's answer to the dialog on screen; false, and nothing done, when none is up.
    bool answer(Answer answer);

    // The answer a dialog takes after `afterSeconds` of real time on screen; none keeps it up.
    void setDefault(std::optional<Answer> answer, double afterSeconds);
    std::optional<Answer> defaultAnswer() const { return defaultAnswer_; }
    double defaultAfterSeconds() const { return defaultAfter_; }

    // Takes the default answer when due and delivers the reports of earlier frames.
    void deliverDue();

  private:
    struct Subscriber {
        std::uint64_t id;
        Ref<Component> owner;
        Handler handler;
    };
    struct Report {
        MessageState state;
        std::int64_t frame;  // Delivered in a later frame than this.
    };

    World& world_;
    std::vector<Subscriber> handlers_;
    std::vector<Report> reports_;
    std::optional<DialogOnScreen> shown_;
    std::optional<Answer> defaultAnswer_ = Answer::Cancel;
    double defaultAfter_ = 5.0;
    std::uint64_t nextId_ = 1;
};

DialogPlugin& plugin(World& world);                // Made on first use.
DialogPlugin* existingPlugin(const World& world);  // Null until something used the plugin.

}  // namespace fw::dialog
