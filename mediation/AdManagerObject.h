#pragma once
// The ad-manager object: the mediation manager with the AdMob adapter, the network adapters, the AppLovin
// wrapper and the IronSource listeners on one object that survives scene loads. Built once per run, like
// a prefab whose fields are set before its components wake.

namespace qel {
class GameObject;
}

// Name of the ad-manager object.
inline constexpr const char* kAdManagerObjectName = "AdsManager";

// Creates the object on the first call of a run; later calls return the one already made.
qel::GameObject& createAdManagerObject();
