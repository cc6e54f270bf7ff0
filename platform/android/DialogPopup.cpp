/*
 * A dialog takes one of two paths. If the provider answers, the answer goes straight to the
 * pending queue; if not, and the host keeps dialogs open, the request waits under an id until
 * answer() moves its callback to that same queue. The pump then empties the queue into the
 * callbacks, so both paths deliver alike.
 */
#include "platform/android/DialogPopup.h"

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Timeline.h"

namespace qel {

namespace {

struct Pending {
    std::string answer;
    DialogPopup::AnswerCallback callback;
};

DialogPopup::AnswerProvider& provider() {
    static DialogPopup::AnswerProvider p;
    return p;
}

std::vector<Pending>& pending() {
    static std::vector<Pending> queue;
    return queue;
}

struct Waiting {
    int id;
    DialogRequest request;
    DialogPopup::AnswerCallback callback;
};

// Ids start at 1 and only grow. The reset below leaves nextId and keepOpen as they are, so an id
// from before a reset never matches a dialog shown after it.
struct HostState {
    bool keepOpen = false;
    int nextId = 1;
    std::vector<Waiting> waiting;
};

HostState& host() {
    static HostState h;
    return h;
}

QEL_REGISTER_STATIC_RESET([] {
    pending().clear();
    host().waiting.clear();
});

}  // namespace

void DialogPopup::setAnswerProvider(AnswerProvider p) { provider() = std::move(p); }

void DialogPopup::show(DialogRequest request, AnswerCallback onAnswer) {
    std::optional<std::string> answer;
    // An unset provider leaves the answer empty, which is handled like a provider that declines.
    if (provider()) answer = provider()(request);
    if (answer) {
        record("dialog", {{"title", request.title}, {"message", request.message}, {"answer", *answer}});
        pending().push_back({*answer, std::move(onAnswer)});
        Engine::instance().wakeFramePump(&DialogPopup::pump);
    } else {
        record("dialog", {{"title", request.title}, {"message", request.message}, {"answer", nullptr}});
        // With keepOpen off, the request and its callback are dropped here, so the callback never
        // runs.
        if (host().keepOpen) host().waiting.push_back({host().nextId++, std::move(request), std::move(onAnswer)});
    }
}

namespace {
// Out of line, so that a pump with nothing to answer returns without its register saves.
[[gnu::noinline]] void answerPending();
}  // namespace

// Off the frame's list while no answer waits; an answer queued puts it back.
void DialogPopup::pump() {
    // Dialogs shown by a callback answer on the next pump, as a real dialog could not answer sooner.
    if (!pending().empty()) answerPending();
    // Tested again after the callbacks: one of them may have shown a dialog that was answered at
    // once, and the pump must then stay listed for the next frame.
    if (pending().empty()) Engine::instance().idleFramePump(&DialogPopup::pump);
}

namespace {
void answerPending() {
    // The queue is moved out first because a callback may call show(), which would grow the vector
    // while it is being walked.
    auto due = std::move(pending());
    pending().clear();
    for (auto& p : due) {
        if (p.callback) p.callback(p.answer);
    }
}
}  // namespace

void DialogPopup::setHostAnswers(bool keepOpen) {
    host().keepOpen = keepOpen;
    // Turning this off discards the open dialogs without answering them.
    if (!keepOpen) host().waiting.clear();
}

std::vector<DialogPopup::Open> DialogPopup::open() {
    std::vector<Open> out;
    for (const Waiting& w : host().waiting) out.push_back({w.id, w.request});
    return out;
}

bool DialogPopup::answer(int id, const std::string& answer) {
    auto& waiting = host().waiting;
    for (auto it = waiting.begin(); it != waiting.end(); ++it) {
        if (it->id != id) continue;
        record("dialog", {{"title", it->request.title}, {"message", it->request.message}, {"answer", answer}, {"by", "player"}});
        // The callback is moved out before the erase below destroys its entry.
        pending().push_back({answer, std::move(it->callback)});
        Engine::instance().wakeFramePump(&DialogPopup::pump);
        waiting.erase(it);
        return true;
    }
    // An unknown id, or one already answered, records nothing and queues nothing.
    return false;
}

bool DialogPopup::hasPendingAnswers() { return !pending().empty(); }

}  // namespace qel
