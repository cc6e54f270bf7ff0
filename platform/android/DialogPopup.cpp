#include "platform/android/DialogPopup.h"

#include <vector>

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

QEL_REGISTER_STATIC_RESET([] { pending().clear(); });

}  // namespace

void DialogPopup::setAnswerProvider(AnswerProvider p) { provider() = std::move(p); }

void DialogPopup::show(DialogRequest request, AnswerCallback onAnswer) {
    std::optional<std::string> answer;
    if (provider()) answer = provider()(request);
    if (answer) {
        record("dialog", {{"title", request.title}, {"message", request.message}, {"answer", *answer}});
        pending().push_back({*answer, std::move(onAnswer)});
    } else {
        record("dialog", {{"title", request.title}, {"message", request.message}, {"answer", nullptr}});
    }
}

void DialogPopup::pump() {
    // Dialogs shown by a callback answer on the next pump, as a real dialog could not answer sooner.
    auto due = std::move(pending());
    pending().clear();
    for (auto& p : due) {
        if (p.callback) p.callback(p.answer);
    }
}

bool DialogPopup::hasPendingAnswers() { return !pending().empty(); }

}  // namespace qel
