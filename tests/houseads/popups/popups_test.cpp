// The native dialog kit and its players' answers, the popup hub's reaction to each report, and
// the named links of a rich text.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "houseads/popups/href_manager.h"
#include "houseads/popups/native_dialog.h"
#include "houseads/popups/popup_view.h"
#include "platform/core/class_state.h"
#include "platform/core/ui/text.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/dialog/dialog_plugin.h"
#include "platform/richtext/link_text.h"

namespace fw {
namespace {

using dialog::Answer;
using dialog::MessageState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The dialog reports one handler received.
struct Reports {
    std::vector<MessageState> states;
};

// Each test gets its own World, and kit() looks the plugin up through that world, so subscriptions
// and defaults set by one test are made on that test's world alone.
class DialogKitTest : public ::testing::Test {
  protected:
    dialog::DialogPlugin& kit() { return dialog::plugin(world); }
    // subscribe() wants a Component to own the handler, and LinkText merely serves as one; the
    // dialog tests never use its links. Each call builds a new object, so two calls with the
    // default name give two separate owners.
    Component& owner(const char* name = "Owner") {
        return world.createObject(name).addComponent<LinkText>();
    }
    World world;
};

// Walks one dialog through its life for each answer: init() leaves it on screen, answer() takes it
// down at once, and the handler hears the matching state only when later frames run. Only the Ok
// row expects the dialog's URL to be opened.
TEST_F(DialogKitTest, EachAnswerReportsItsStateInALaterFrame) {
    struct Case {
        Answer answer;
        MessageState state;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {Answer::Ok, MessageState::OK, {"https://store.example/details?id=a"}},
        {Answer::Cancel, MessageState::Cancel, {}},
        {Answer::Back, MessageState::CLOSED, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(dialog::answerName(c.answer)));
        // All rows share one world, so the URL opened by the Ok row would otherwise still be
        // listed when the Cancel row expects none.
        world.device().clearOpenedUrls();
        Reports reports;
        // The handler holds a reference to this iteration's `reports`, so it has to be
        // unsubscribed before the iteration ends; left in place, the next row's report would write
        // into a destroyed vector.
        const auto id = kit().subscribe(Ref<Component>(&owner()),
                                        [&](MessageState s) { reports.states.push_back(s); });
        // Only a title and a text are given, so the "Ok" and "Cancel" labels checked below are the
        // dialog's defaults.
        NativeDialog d("Title", "Text");
        d.SetUrlString("https://store.example/details?id=a");
        d.init();
        ASSERT_TRUE(kit().shown());
        EXPECT_EQ(kit().shown()->yesButton, "Ok");
        EXPECT_EQ(kit().shown()->noButton, "Cancel");
        EXPECT_TRUE(kit().answer(c.answer));
        EXPECT_FALSE(kit().shown());
        EXPECT_THAT(reports.states, IsEmpty());  // Not in the frame of the answer.
        world.frame();
        // The second frame gives a repeated report the chance to show: ElementsAre with one state
        // fails if the handler is called twice.
        world.frame();
        EXPECT_THAT(reports.states, ElementsAre(c.state));
        EXPECT_EQ(world.device().openedUrls(), c.opened);
        EXPECT_FALSE(kit().answer(c.answer));  // Nothing left on screen to answer.
        kit().unsubscribe(id);
    }
}

// With no answer given, the dialog is still up after 4.9 seconds and gone after 5.1, having
// reported Cancel. The time scale is 0 throughout, so the wait must be counted in real time.
TEST_F(DialogKitTest, UnansweredDialogTakesTheDefaultAlsoWithTimeStopped) {
    Reports reports;
    kit().subscribe(Ref<Component>(&owner()), [&](MessageState s) { reports.states.push_back(s); });
    world.setTimeScale(0);
    kit().showDialog("T", "M", "Ok", "Cancel", "u");
    world.runFor(4.9);
    EXPECT_TRUE(kit().shown());
    world.runFor(0.2);
    EXPECT_FALSE(kit().shown());
    EXPECT_THAT(reports.states, ElementsAre(MessageState::Cancel));

    // An empty default switches the automatic answer off, whatever the delay beside it: the dialog
    // outlasts 30 seconds although the delay is 1.
    kit().setDefault(std::nullopt, 1);
    kit().showDialog("T", "M", "Ok", "Cancel", "u");
    world.runFor(30);
    EXPECT_TRUE(kit().shown());
    // The new default applies to the dialog already on screen. With a delay of 0 it is answered
    // within three frames, and its OK joins the Cancel still listed from the first dialog.
    kit().setDefault(Answer::Ok, 0);
    world.runFrames(3);
    EXPECT_THAT(reports.states, ElementsAre(MessageState::Cancel, MessageState::OK));
}

// Three handlers subscribe and lose their claim in different ways: one through its owner's
// destruction, one through its id, and one not at all. Only the last may count the Cancel report.
TEST_F(DialogKitTest, RemovedOrUnsubscribedHandlersGetNoReport) {
    int gone = 0, left = 0, kept = 0;
    Component& removed = owner("Removed");
    kit().subscribe(Ref<Component>(&removed), [&](MessageState) { ++gone; });
    const auto id = kit().subscribe(Ref<Component>(&owner()), [&](MessageState) { ++left; });
    kit().subscribe(Ref<Component>(&owner()), [&](MessageState) { ++kept; });
    world.destroy(removed.gameObject());
    world.frame();  // Removal takes effect at the end of the frame.
    kit().unsubscribe(id);
    kit().showDialog("T", "M", "Ok", "Cancel", "u");
    kit().answer(Answer::Cancel);
    world.runFrames(3);
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(kept, 1);
}

class PopupViewTest : public ::testing::Test {
  protected:
    // The class-wide state is reset before the view is added, because PopupView_ins must name this
    // view afterwards; a reset after that point would wipe it.
    PopupViewTest() {
        fw::restoreClassState();
        GameObject& o = world.createObject("PopupView");
        view = &o.addComponent<PopupView>();
        popup = &world.createObject("NativePopup");
        world.runFrames(1);
    }
    // Members are destroyed after this body, so the reset happens while the world still exists and
    // no class-wide handle is left naming a view of a dead world.
    ~PopupViewTest() override { fw::restoreClassState(); }
    World world;
    PopupView* view = nullptr;
    GameObject* popup = nullptr;
};

TEST_F(PopupViewTest, OnlyOkCancelAndClosedLetTimeRunAgain) {
    struct Case {
        MessageState state;
        const char* line;  // Logged, or empty when the report is ignored.
    };
    const Case cases[] = {
        {MessageState::OK, "OK button pressed"},
        {MessageState::Cancel, "Cancel button pressed"},
        {MessageState::CLOSED, "Cancel button pressed"},
        {MessageState::YES, ""},
        {MessageState::RATED, ""},
        {MessageState::REMIND, ""},
        {MessageState::DECLINED, ""},
    };
    EXPECT_EQ(PopupView::PopupView_ins.get(), view);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(dialog::stateName(c.state)));
        // A handled row leaves time running and "cross" pending, so both are put back for each
        // row; otherwise an ignored report such as YES would seem to have been handled.
        world.setTimeScale(0);
        view->cancelInvoke();
        // The count before the call is also the index of the first line the call logs, which is
        // how the text is found further down.
        const std::size_t before = world.log().lines().size();
        view->OnDialogPopupComplete(static_cast<int>(c.state));
        const bool handled = *c.line != '\0';
        EXPECT_EQ(world.log().lines().size() > before, handled);
        EXPECT_EQ(world.time().timeScale, handled ? 1.0 : 0.0);
        EXPECT_EQ(view->isInvoking("cross"), handled);
        if (handled) {
            EXPECT_EQ(world.log().lines()[before].text, c.line);
        }
    }
}

// A click travels from LinkText, which knows the names in the text, to HrefManager, which searches
// hyperLinkDetails for the URL. Names must match exactly, so "Policy" does not find "policy".
TEST(HrefManagerTest, OpensTheFirstExactlyNamedLink) {
    World world;
    GameObject& o = world.createObject("Privacy");
    o.addComponent<Text>().text =
        "Read the <link=\"policy\">policy</link> and the <link=\"terms\">terms</link>.";
    LinkText& links = o.addComponent<LinkText>();
    HrefManager& manager = o.addComponent<HrefManager>();
    // "policy" is listed twice on purpose: the click must open the first entry's page and not the
    // second's.
    manager.hyperLinkDetails = {{"policy", "https://a.example/policy"},
                                {"terms", "https://a.example/terms"},
                                {"policy", "https://a.example/second"}};
    world.runFrames(1);
    EXPECT_THAT(links.links(), ElementsAre("policy", "terms"));
    struct Case {
        const char* name;
        bool inText;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"policy", true, {"https://a.example/policy"}},
        {"terms", true, {"https://a.example/terms"}},
        {"Policy", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.device().clearOpenedUrls();
        EXPECT_EQ(links.ClickLink(c.name), c.inText);
        EXPECT_EQ(world.device().openedUrls(), c.opened);
    }
    // A name the rich text has no entry for is only logged.
    manager.OnHrefClick("Policy");
    EXPECT_EQ(world.log().lines().back().text, "Click on the Policy");
    EXPECT_THAT(world.device().openedUrls(), IsEmpty());
    // Disabled, the manager no longer hears the link event.
    manager.setEnabled(false);
    // The same click opened its page in the table above, and the last row left the list empty, so
    // nothing opened here is down to the disabled manager alone.
    links.ClickLink("terms");
    EXPECT_THAT(world.device().openedUrls(), IsEmpty());
}

}  // namespace
}  // namespace fw
