#pragma once
// The picture load of the splash and privacy screens: a fetched image put on an object's image widget
// as one sprite covering the whole picture, pivot at the centre, 128 pixels per unit.

#include <string>

namespace qel {
class GameObject;
class HttpRequest;
}  // namespace qel

class AssetPicture {
public:
    // Shows a finished fetch on the target's image widget. A fetch error, or bytes that are no picture,
    // write "filenotfound" + the reason to the log. True when an image widget got the picture.
    static bool show(const qel::HttpRequest& request, qel::GameObject* target);
    // The same, true when the bytes were a picture (whether or not the target has an image widget).
    static bool put(const qel::HttpRequest& request, qel::GameObject* target);
    // Puts decoded bytes on the target's image widget; false (with *error) when they are no picture.
    static bool apply(const qel::HttpRequest& request, qel::GameObject* target, std::string* error);
};
