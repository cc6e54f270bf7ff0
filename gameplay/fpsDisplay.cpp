#include "gameplay/fpsDisplay.h"

#include <cstdio>

#include "platform/engine/Time.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Screen.h"

void fpsDisplay::update() { deltaTime += (qel::Time::unscaledDeltaTime() - deltaTime) * 0.1f; }

std::string fpsDisplay::format(float dt) {
    char line[64];
    std::snprintf(line, sizeof line, "%.1f ms (%.0f fps)", static_cast<double>(dt) * 1000.0, 1.0 / static_cast<double>(dt));
    return line;
}

void fpsDisplay::onGUI() {
    const int w = qel::Screen::width(), h = qel::Screen::height();
    qel::GuiStyle style;
    style.alignment = qel::TextAnchor::UpperLeft;
    style.fontSize = 2 * h / 20;
    style.textColor = qel::Color::white();
    if (deltaTime != textFor_) {
        text_ = format(deltaTime);
        textFor_ = deltaTime;
    }
    qel::Gui::label({0, 0, static_cast<float>(w), static_cast<float>(2 * h / 100)}, text_, style);
}
