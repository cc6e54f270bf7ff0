/*
 * Drives the dialog popup through show, an answer that comes either from a provider or from the
 * host's player, and pump, the step that hands queued answers to their callbacks. The popup is
 * used through static functions and keeps its provider, queue and open dialogs between calls. The
 * fixture therefore resets the static state before and after each test and clears the shared
 * timeline before it. The tests observe a dialog in two ways: by what its callback heard and by
 * the "dialog" event on the timeline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/android/DialogPopup.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Timeline.h"

using qel::DialogPopup;
using qel::DialogRequest;

namespace {

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        qel::StaticReset::resetAll();
        // The timeline is process-wide, so events left by an earlier test would break the exact
        // event counts asserted below.
        qel::Timeline::global().clear();
    }
    void TearDown() override {
        // Provider lambdas capture locals of the test body by reference; dropping the provider
        // keeps a later show from calling into a finished test.
        DialogPopup::setAnswerProvider({});
        qel::StaticReset::resetAll();
    }
};

// Only the title varies, so tests tell dialogs apart by it; the message and button texts are fixed
// values.
DialogRequest request(std::string title) { return {std::move(title), "Try our new game", "Ok", "Cancel"}; }

}  // namespace

TEST_F(Dialogs, TheAnswerArrivesOnTheNextPumpNotInsideShow) {
    std::vector<DialogRequest> asked;
    DialogPopup::setAnswerProvider([&](const DialogRequest& r) -> std::optional<std::string> {
        asked.push_back(r);
        return "0";
    });
    std::vector<std::string> answers;
    DialogPopup::show(request("New Game"), [&](const std::string& a) { answers.push_back(a); });
    EXPECT_TRUE(answers.empty());
    // The provider is asked inside show, before any pump; only the delivery of its answer waits.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].positiveText, "Ok");
    EXPECT_EQ(asked[0].negativeText, "Cancel");

    DialogPopup::pump();
    EXPECT_EQ(answers, std::vector<std::string>{"0"});
    // An answer is delivered once, so a second pump must add nothing.
    DialogPopup::pump();
    EXPECT_EQ(answers.size(), 1u);

    auto events = qel::Timeline::global().find("dialog");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0]->matches("dialog", {{"title", "New Game"}, {"message", "Try our new game"}, {"answer", "0"}}));
}

TEST_F(Dialogs, ADialogShownFromAnAnswerIsAnsweredOnTheFollowingPump) {
    int next = 0;
    DialogPopup::setAnswerProvider([&](const DialogRequest&) -> std::optional<std::string> {
        // Gives "0" to the first dialog and "1" to the second, so the recorded answers also show
        // the order of the dialogs.
        return std::to_string(next++ % 2);
    });
    std::vector<std::string> answers;
    auto record = [&](const std::string& a) { answers.push_back(a); };
    DialogPopup::show(request("first"), [&](const std::string& a) {
        record(a);
        // Runs while pump is delivering. The new answer waits for the next pump, so the first pump
        // ends with {"0"} and one answer pending instead of delivering both.
        DialogPopup::show(request("second"), record);
    });
    DialogPopup::pump();
    EXPECT_EQ(answers, std::vector<std::string>{"0"});
    EXPECT_TRUE(DialogPopup::hasPendingAnswers());
    DialogPopup::pump();
    EXPECT_EQ(answers, (std::vector<std::string>{"0", "1"}));
}

TEST_F(Dialogs, WithoutAnAnswerNothingIsDeliveredAndTheDialogIsStillRecorded) {
    bool called = false;
    // No provider is set yet, while the second dialog below has one that returns nullopt: two ways
    // of having no answer, and neither may call back.
    DialogPopup::show(request("no provider"), [&](const std::string&) { called = true; });
    DialogPopup::setAnswerProvider([](const DialogRequest&) { return std::optional<std::string>{}; });
    DialogPopup::show(request("unanswered"), [&](const std::string&) { called = true; });
    DialogPopup::pump();
    EXPECT_FALSE(called);
    auto events = qel::Timeline::global().find("dialog");
    ASSERT_EQ(events.size(), 2u);
    // A missing answer is recorded as an explicit null under "answer"; the key is not left out of
    // the event.
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(*events[1]->get("answer")));
}

TEST_F(Dialogs, ANewAppRunDropsAnswersStillQueued) {
    DialogPopup::setAnswerProvider([](const DialogRequest&) -> std::optional<std::string> { return "1"; });
    bool called = false;
    DialogPopup::show(request("before restart"), [&](const std::string&) { called = true; });
    // The reset falls between show and pump, so the queued "1" is dropped before its callback can
    // run.
    qel::StaticReset::resetAll();
    DialogPopup::pump();
    EXPECT_FALSE(called);
}

TEST_F(Dialogs, AHostThatShowsDialogsKeepsTheUnansweredOnesOpenUntilThePlayerAnswers) {
    // With no provider set, this mode keeps unanswered dialogs in a list, where answer can reach
    // them by id.
    DialogPopup::setHostAnswers(true);
    std::vector<std::string> answers;
    DialogPopup::show(request("first"), [&](const std::string& a) { answers.push_back("first " + a); });
    DialogPopup::show(request("second"), [&](const std::string& a) { answers.push_back("second " + a); });
    const auto open = DialogPopup::open();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].request.title, "first");

    // The player answers the second: heard on the next pump, recorded as the player's; the first stays.
    EXPECT_TRUE(DialogPopup::answer(open[1].id, "1"));
    EXPECT_FALSE(DialogPopup::answer(open[1].id, "0")) << "an answered dialog takes no second answer";
    EXPECT_FALSE(DialogPopup::answer(999, "0"));
    EXPECT_TRUE(answers.empty());
    DialogPopup::pump();
    EXPECT_EQ(answers, std::vector<std::string>{"second 1"});
    ASSERT_EQ(DialogPopup::open().size(), 1u);
    EXPECT_EQ(qel::Timeline::global().count("dialog", {{"title", "second"}, {"answer", "1"}, {"by", "player"}}), 1u);

    // A new app run closes what is open; a provider's answer never leaves a dialog open.
    qel::StaticReset::resetAll();
    EXPECT_TRUE(DialogPopup::open().empty());
    DialogPopup::setAnswerProvider([](const DialogRequest&) -> std::optional<std::string> { return "0"; });
    DialogPopup::show(request("answered"), [](const std::string&) {});
    EXPECT_TRUE(DialogPopup::open().empty());
    // Switches the mode back so that later tests do not find unanswered dialogs staying open.
    DialogPopup::setHostAnswers(false);
}
