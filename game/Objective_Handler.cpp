/*
 * Walks a level through its list of objectives, with Progress as the index of the current one.
 * InitObjeiveMech starts the run, EnemyKilled and Progressed move Progress on, and advance either
 * raises the banner or reports success to Game_Script. While the banner is up, update fades it in,
 * calls NextObjectiveInView at full opacity, and fades it out again.
 */
#include "game/Objective_Handler.h"

#include <string>

#include "game/Game_Script.h"
#include "game/GlobalScripts.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "platform/kits/BulletCamera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

Objective_Handler* Objective_Handler::instance = nullptr;

void Objective_Handler::resetStatics() { instance = nullptr; }
QEL_REGISTER_STATIC_RESET(Objective_Handler::resetStatics);

namespace {
void show(qel::GameObject* o, bool on) {
    if (o) o->setActive(on);
}
qel::GameObject* parentOf(qel::Component* c) {
    if (!c) return nullptr;
    qel::Transform* p = c->transform().parent();
    return p ? &p->gameObject() : nullptr;
}
}  // namespace

void Objective_Handler::awake() { instance = this; }

void Objective_Handler::onDestroy() {
    if (instance == this) instance = nullptr;
}

void Objective_Handler::start() {
    Started = false;
    currentLevel = GlobalScripts::CurrLevelIndex;
}

// A level index without an entry plays as a level without objectives.
const Level* Objective_Handler::level() const {
    if (currentLevel < 0 || currentLevel >= static_cast<int>(AllObjectives.size())) return nullptr;
    return &AllObjectives[static_cast<std::size_t>(currentLevel)];
}

int Objective_Handler::objectiveCount() const {
    const Level* l = level();
    return l ? static_cast<int>(l->All.size()) : 0;
}

// Call after start, which clears Started and picks the level. Enemies is set only when the first
// objective is a Kill; otherwise it keeps its value.
void Objective_Handler::InitObjeiveMech() {
    Started = true;
    Progress = 0;
    const Level* l = level();
    if (l && !l->All.empty() && l->All[0].type == ObjectiveTypes::Kill) {
        Enemies = static_cast<int>(l->All[0].AsociatedObjects.size());
        qel::Log::write("current level : " + std::to_string(currentLevel) + " enemies : " + std::to_string(Enemies));
    }
}

void Objective_Handler::logProgress() const {
    if (currentLevel >= 0 && currentLevel <= 2) qel::Log::write("Current Progress" + std::to_string(Progress));
}

void Objective_Handler::EnemyKilled() {
    // Scheduled for every kill, even one the checks below then ignore.
    invoke("setcheck", 3, [this] { setcheck(); });
    const Level* l = level();
    if (!l || Progress < 0 || Progress >= objectiveCount()) return;
    if (l->All[static_cast<std::size_t>(Progress)].type != ObjectiveTypes::Kill) return;
    Enemies -= 1;
    // With three targets Enemies goes 3, 2, 1, 0, and only the third kill moves on.
    if (Enemies > 0) return;
    Progress += 1;
    logProgress();
    // With one objective this holds after its last kill (1 >= 0); with three, the first completion
    // does not pass (1 >= 2) and the second does (2 >= 2).
    if (Progress >= objectiveCount() - 1) {
        // The final shot in slow motion; also on entering the last objective.
        show(MainCam, false);
        show(AnimCam, true);
        qel::Time::setTimeScale(0.001f);
    }
    advance();
}

void Objective_Handler::Progressed() {
    Progress += 1;
    logProgress();
    advance();
}

void Objective_Handler::advance() {
    // Progress is already raised here, so a value equal to the count means that the last objective
    // is done.
    if (Progress < objectiveCount()) {
        if (toFade) show(&toFade->gameObject(), true);
        fading = true;
        fadeIn = true;
        fadeOut = false;
    } else if (Game_Script::instance) {
        Game_Script::instance->OnSuccessAfter();
    }
}

void Objective_Handler::update() {
    if (!Started || !fading || !toFade) return;
    qel::Color& c = toFade->color;
    if (fadeIn) {
        if (c.a < 1) {
            // Alpha changes by 1 per second of deltaTime, so a full fade takes about a second each
            // way.
            c.a += qel::Time::deltaTime();
        } else {
            fadeIn = false;
            fadeOut = true;
            NextObjectiveInView();
        }
    } else if (fadeOut) {
        if (c.a > 0) {
            c.a -= qel::Time::deltaTime();
        } else {
            fading = fadeIn = fadeOut = false;
            show(&toFade->gameObject(), false);
        }
    }
}

void Objective_Handler::NextObjectiveInView() {
    const Level* l = level();
    if (!l || Progress < 1 || Progress >= objectiveCount()) return;
    // Progress already points at the new objective: at 1, flagged objects of objective 0 are
    // hidden and all objects of objective 1 shown.
    for (const AssociatedObject& a : l->All[static_cast<std::size_t>(Progress - 1)].AsociatedObjects) {
        if (a.DisableOnNext) show(a.AObject, false);
    }
    const Objective& next = l->All[static_cast<std::size_t>(Progress)];
    for (const AssociatedObject& a : next.AsociatedObjects) show(a.AObject, true);
    if (next.type == ObjectiveTypes::Kill) Enemies = static_cast<int>(next.AsociatedObjects.size());
}

void Objective_Handler::highlight(const std::string& text, double showAfter, double hideAfter) {
    if (!lastcheckpointtext) return;
    lastcheckpointtext->text = text;
    qel::GameObject* box = parentOf(lastcheckpointtext);
    // Both delays count from this call: 3 and 15 keep the box up for about 12 seconds, 0.1 and 5
    // for about 4.9.
    invoke("showHighlight", showAfter, [box] { show(box, true); });
    invoke("hideHighlight", hideAfter, [box] { show(box, false); });
}

void Objective_Handler::checklastobjective(const std::string& text) { highlight(text, 3, 15); }

void Objective_Handler::settextontext(const std::string& settext) { highlight(settext, 0.1, 5); }

void Objective_Handler::setcheck() {
    qel::BulletCamera::SetCheck(true);
    qel::Log::write("Check= true");
}
