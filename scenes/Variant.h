#pragma once
// The default game variant as the SDK knows it: its asset prefix and its package name, settings of this
// build (cmake/Assets.cmake). Installed once, before the first app run.

namespace scenes {

void installVariant();

}  // namespace scenes
