#include "gameplay/fpsDisplay.h"

#include <charconv>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Screen.h"

// Moves a tenth of the way towards the newest frame time: from 0, steady 20 ms frames give 2 ms,
// then 3.8 ms. One slow frame therefore barely moves the readout.
void fpsDisplay::update() { deltaTime += (qel::Time::unscaledDeltaTime() - deltaTime) * 0.1f; }

namespace {
// printf's "%.<precision>f", without its format parsing: the readout is redrawn until the frame time settles.
void appendFixed(std::string& out, double v, int precision) {
    char digits[400];  // the widest double in fixed notation fits
    const auto r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, precision);
    out.append(digits, r.ptr);
}

double milliseconds(float dt) { return static_cast<double>(dt) * 1000.0; }
double rate(float dt) { return 1.0 / static_cast<double>(dt); }
}  // namespace

std::string fpsDisplay::format(float dt) {
    std::string line;
    appendFixed(line, milliseconds(dt), 1);
    line += " ms (";
    appendFixed(line, rate(dt), 0);
    line += " fps)";
    return line;
}

fpsDisplay::Band fpsDisplay::samePrint(double v, int decimals) {
    const double scale = decimals == 1 ? 10 : 1;
    const double scaled = v * scale;
    // Up to 1e8 the scaled value is exact to far better than the margin; from there on (and for -0,
    // NaN and infinities) no band.
    if (!(scaled > 0 && scaled < 1e8)) return {};
    constexpr double kMargin = 1e-6;  // of a last printed digit
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < kMargin) return {};  // a tie or near one: which way it prints is to_chars' to say
    const double printed = fraction < 0.5 ? whole : whole + 1;
    return {(printed - 0.5 + kMargin) / scale, (printed + 0.5 - kMargin) / scale};
}

void fpsDisplay::onGUI() {
    // Hidden, the readout makes nothing: its text follows the frame time again once it is shown.
    if (!qel::Gui::testingAidsShown()) return;
    // The box and the style follow the screen's size, made again when it changes.
    const int w = qel::Screen::width(), h = qel::Screen::height();
    if (w != laidW_ || h != laidH_) [[unlikely]] {
        style_ = {};
        style_.alignment = qel::TextAnchor::UpperLeft;
        style_.fontSize = 2 * h / 20;
        style_.textColor = qel::Color::white();
        box_ = {0, 0, static_cast<float>(w), static_cast<float>(2 * h / 100)};
        laidW_ = w;
        laidH_ = h;
    }
    if (deltaTime != textFor_) {
        const double ms = milliseconds(deltaTime), fps = rate(deltaTime);
        if (!msBand_.holds(ms) || !rateBand_.holds(fps)) {
            text_ = format(deltaTime);
            msBand_ = samePrint(ms, 1);
            rateBand_ = samePrint(fps, 0);
        }
        textFor_ = deltaTime;
    }
    qel::Gui::label(box_, text_, style_);
}
