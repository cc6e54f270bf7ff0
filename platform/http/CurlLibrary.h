#pragma once
// libcurl, opened on the first call of one of its functions rather than at process start: a headless
// run answers every request from the simulation and never pays for loading it. CurlLibrary.cpp defines
// the libcurl functions CurlTransport calls as forwards into the library opened at run time; when it
// cannot be opened, they fail the way libcurl reports a failed start (no handle, CURLE_FAILED_INIT).

#include "platform/services/SharedLibrary.h"

namespace qel {

class CurlLibrary {
public:
    static SharedLibrary& library();
};

}  // namespace qel
