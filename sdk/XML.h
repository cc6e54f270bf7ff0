#pragma once
// Source kind of a configuration document: the shipped local one, the global one, or the account one.

namespace QelAdSdk {

enum class XML { Local = 0, Global = 1, AGlobal = 2 };

}  // namespace QelAdSdk
