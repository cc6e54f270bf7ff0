#pragma once
// Opening a URI (store pages, web pages). Every request is a "uri" event on the timeline. A desktop
// host may also let the system show it: when allowed (off by default, and in tests), http, https and
// market URIs are handed to the system opener ("xdg-open" unless the host names another program) as
// one argument of an argument vector through posix_spawn, never through a shell. Other schemes, and
// URIs with spaces or control characters, are only recorded.

#include <string>
#include <string_view>

namespace qel {

class UriOpener {
public:
    static void open(std::string_view uri);

    static void setSystemOpenAllowed(bool allowed);
    static bool systemOpenAllowed();
    // The program that receives the URI as its only argument, looked up on PATH.
    static void setSystemOpener(std::string program);

    // True for a well-formed http, https or market URI (scheme compared case-insensitively).
    static bool isSystemScheme(std::string_view uri);

    // Blocks until every opener started so far has ended (hosts at exit, tests).
    static void waitForOpeners();
};

}  // namespace qel
