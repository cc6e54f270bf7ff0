#pragma once
// The native two-button popup of the platform's popup library ("ShowDialogPopup"): a title, a message
// and a positive and a negative button text. The host draws nothing; the answer, "0" for the positive
// button and "1" for the negative one, comes from the answer provider that the host or the scenario
// sets. Without a provider, or when it gives no answer, the dialog stays unanswered.
//
// Each dialog is one "dialog" event (title, message, answer; answer null when unanswered), recorded
// when it is shown. The answer never arrives inside show(): it is queued and handed to the callback
// by pump(), which the engine calls once per frame on the main thread. StaticReset drops pending
// answers; the provider is host configuration and stays.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qel {

struct DialogRequest {
    std::string title;
    std::string message;
    std::string positiveText;
    std::string negativeText;
};

class DialogPopup {
public:
    using AnswerProvider = std::function<std::optional<std::string>(const DialogRequest&)>;
    using AnswerCallback = std::function<void(const std::string& answer)>;

    static void setAnswerProvider(AnswerProvider provider);
    static void show(DialogRequest request, AnswerCallback onAnswer);
    // Delivers the answers queued before this call, in the order the dialogs were shown.
    static constexpr int kPumpSlot = 2;  // order among the frame pumps (platform/services/FramePumps.h)
    static void pump();
    static bool hasPendingAnswers();

    // A host that shows the dialogs itself (the window) keeps the unanswered ones open until the
    // player answers one with answer(): that answer is recorded as one more "dialog" event (with
    // "by": "player") and reaches the callback on the next pump, as any other answer.
    static void setHostAnswers(bool keepOpen);
    struct Open {
        int id;
        DialogRequest request;
    };
    static std::vector<Open> open();
    static bool answer(int id, const std::string& answer);
};

}  // namespace qel
