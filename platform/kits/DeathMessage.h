#pragma once
// Sent when damage kills something: who died and who dealt the last blow (null for the world).

namespace qel {

class GameObject;

struct DeathMessage {
    GameObject* victim = nullptr;
    GameObject* killer = nullptr;
};

}  // namespace qel
