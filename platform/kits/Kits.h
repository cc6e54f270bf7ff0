#pragma once
// The game kits: a first-person rig, a sniper gun with zoom steps, breakable targets, damage with a
// death message, the bullet-camera hit gate and the heads-up display. They stand in for the packaged
// kits a game imports into its engine, so they live with the engine in platform/: general-purpose
// parts that know nothing of this game's levels, scores or ads, which the game's components add.

#include "platform/kits/BreakableTarget.h"
#include "platform/kits/BulletCamera.h"
#include "platform/kits/BulletHitHandler.h"
#include "platform/kits/DailyRewardPanel.h"
#include "platform/kits/Damageable.h"
#include "platform/kits/DeathHandler.h"
#include "platform/kits/DeathMessage.h"
#include "platform/kits/FirstPersonRig.h"
#include "platform/kits/HeadsUpDisplay.h"
#include "platform/kits/PlayerManager.h"
#include "platform/kits/Hittable.h"
#include "platform/kits/ShootAction.h"
#include "platform/kits/ShotInfo.h"
#include "platform/kits/SniperGun.h"
#include "platform/kits/VirtualJoystick.h"
