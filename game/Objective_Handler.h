#pragma once
// The objectives of a level run: counts destroyed targets against the current Kill objective, fades
// the objective banner between objectives, switches to the final-shot camera on the last kill, and
// reports success to the play screen.

#include <vector>

#include "game/Level.h"
#include "platform/engine/Component.h"

namespace qel {
class GameObject;
class Image;
class Text;
}  // namespace qel

class Objective_Handler : public qel::Component {
public:
    static Objective_Handler* instance;
    // Per level index; entry `currentLevel` is played.
    std::vector<Level> AllObjectives;
    qel::Image* toFade = nullptr;  // the objective banner
    int currentLevel = 0;
    bool Started = false;
    int Progress = 0;
    int Enemies = 0;
    qel::Text* lastcheckpointtext = nullptr;  // its parent object is the highlight box
    bool fading = false, fadeIn = false, fadeOut = false;
    qel::GameObject* MainCam = nullptr;
    qel::GameObject* AnimCam = nullptr;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void InitObjeiveMech();
    void EnemyKilled();
    void Progressed();
    void checklastobjective(const std::string& text);
    void settextontext(const std::string& settext = "");
    void setcheck();

    static void resetStatics();

private:
    const Level* level() const;
    int objectiveCount() const;
    void logProgress() const;
    void advance();
    void NextObjectiveInView();
    void highlight(const std::string& text, double showAfter, double hideAfter);
};
