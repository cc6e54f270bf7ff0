/*
 * The stored setting is the single source: the mixer and the button are both worked out from it,
 * at start and after every toggle.
 */
#include "game/SoundSwitch.h"

#include "platform/engine/AudioMixer.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

bool SoundSwitch::on() { return qel::Settings::GetInt(kKey, 1) != 0; }

void SoundSwitch::apply() { qel::AudioMixer::instance().setMuted(!on()); }

void SoundSwitch::start() {
    apply();
    show();
}

void SoundSwitch::Toggle() {
    // An unset value reads as 1, so the very first press stores 0.
    qel::Settings::SetInt(kKey, on() ? 0 : 1);
    qel::Settings::Save();
    apply();
    show();
}

void SoundSwitch::show() {
    const bool sound = on();
    if (icon) icon->sprite = sound ? onIcon : offIcon;
    if (label) label->text = sound ? "On" : "Off";
}
