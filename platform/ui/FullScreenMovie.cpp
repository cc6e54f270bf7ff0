#include "platform/ui/FullScreenMovie.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Timeline.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"

namespace qel {

namespace {

// The cover object of the movie playing; its file rides along as a component.
class MovieCover : public Component {
public:
    std::string file;
    void onDestroy() override { record("panel", {{"name", FullScreenMovie::kObjectName}, {"op", "hide"}}); }
};

MovieCover* cover() {
    GameObject* o = engine().find(FullScreenMovie::kObjectName);
    return o ? o->getComponent<MovieCover>() : nullptr;
}

}  // namespace

void FullScreenMovie::play(std::string_view file, Color background, bool cancelOnInput) {
    stop();
    // A root created last: drawn over everything and the first to catch a click.
    GameObject& o = engine().create(kObjectName);
    o.addComponent<RectLayout>().stretch();
    o.addComponent<Image>(background);
    auto& b = o.addComponent<Button>();
    b.interactable = cancelOnInput;
    b.onClick.add([] { stop(); });
    o.addComponent<MovieCover>().file = std::string(file);
    record("panel", {{"name", kObjectName}, {"op", "show"}});
}

void FullScreenMovie::stop() {
    if (MovieCover* c = cover()) {
        c->gameObject().setName(std::string(kObjectName) + " (ended)");
        engine().destroy(c->gameObject());
    }
}

bool FullScreenMovie::isPlaying() { return cover() != nullptr; }

std::string FullScreenMovie::playing() {
    const MovieCover* c = cover();
    return c ? c->file : "";
}

}  // namespace qel
