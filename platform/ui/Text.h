#pragma once
// A text widget: the text, its font size (pixels in the reference layout), colour and alignment inside the
// object's RectLayout. The desktop window draws it with a built-in bitmap font. The text may carry
// rich-text tags (<size=N>, <color=...>, <b>, <i>; see RichText.h): what is drawn is their content,
// styled; the text itself keeps the tags, as the game wrote it.
//
//   auto& o = qel::engine().create("LoadingText", &canvas.transform());
//   o.addComponent<qel::RectLayout>().place(qel::Anchor::Bottom, {440, 620, 400, 40});
//   auto& t = o.addComponent<qel::Text>("Loading...", 24);
//   t.color = qel::Color::white();
//   t.alignment = qel::TextAnchor::MiddleCenter;
//   t.text = "Ready";                                   // assign at any time
//   t.text = "<size=15>52</size>";                      // "52" drawn at size 15

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace qel {

class Text : public Graphic {
public:
    Text() : Graphic(Color::black()) {}
    explicit Text(std::string text_, int fontSize_ = 14) : Graphic(Color::black()), text(std::move(text_)), fontSize(fontSize_) {}

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Drawn flowed again (TextLayout::reflow): for texts whose source breaks its lines by itself.
    bool reflow = false;
};

}  // namespace qel
