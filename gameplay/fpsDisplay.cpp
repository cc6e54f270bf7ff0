#include "gameplay/fpsDisplay.h"

#include <charconv>

#include "platform/engine/Time.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Screen.h"

void fpsDisplay::update() { deltaTime += (qel::Time::unscaledDeltaTime() - deltaTime) * 0.1f; }

namespace {
// printf's "%.<precision>f", without its format parsing: the readout is redrawn until the frame time settles.
void appendFixed(std::string& out, double v, int precision) {
    char digits[400];  // the widest double in fixed notation fits
    const auto r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, precision);
    out.append(digits, r.ptr);
}
}  // namespace

std::string fpsDisplay::format(float dt) {
    std::string line;
    appendFixed(line, static_cast<double>(dt) * 1000.0, 1);
    line += " ms (";
    appendFixed(line, 1.0 / static_cast<double>(dt), 0);
    line += " fps)";
    return line;
}

void fpsDisplay::onGUI() {
    const int w = qel::Screen::width(), h = qel::Screen::height();
    qel::GuiStyle style;
    style.alignment = qel::TextAnchor::UpperLeft;
    style.fontSize = 2 * h / 20;
    style.textColor = qel::Color::white();
    style.testingAid = true;
    if (deltaTime != textFor_) {
        text_ = format(deltaTime);
        textFor_ = deltaTime;
    }
    qel::Gui::label({0, 0, static_cast<float>(w), static_cast<float>(2 * h / 100)}, text_, style);
}
