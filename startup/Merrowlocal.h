#pragma once
// The splash controller. Only the source kind of the configuration documents is here so far, because
// the SDK reads and advances it; the controller itself fills in the rest of this class.

#include "sdk/XML.h"

class Merrowlocal {
public:
    static inline QelAdSdk::XML xmltype = QelAdSdk::XML::Local;
};
