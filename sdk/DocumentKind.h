#pragma once
// Source kind of the next configuration document to parse. The parser reads it and advances it after
// the local and account documents; the splash controller reads it to choose the next fetch. It lives
// for one app run (reset with the SDK's statics).

#include "sdk/XML.h"

namespace QelAdSdk {

struct DocumentKind {
    static inline XML xmltype = XML::Local;
};

}  // namespace QelAdSdk
