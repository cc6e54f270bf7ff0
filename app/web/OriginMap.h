#pragma once
// Where the page fetches an address of the maker's servers: each http or https address
// "scheme://HOST[:PORT]/PATH?QUERY" becomes BASE + "HOST/PATH?QUERY", BASE being the page's own hosts/
// folder (what the built-in launch serves, copied there at build time) or a server given in the page's
// address (qel-ads serve). An address whose host is not a plain name, or whose path climbs with "." or
// ".." segments (spelt out or percent-encoded), maps to nothing: a document cannot steer the page's
// fetches outside BASE.

#include <optional>
#include <string>
#include <string_view>

namespace app {

class OriginMap {
public:
    explicit OriginMap(std::string base);
    const std::string& base() const { return base_; }
    std::optional<std::string> map(std::string_view url) const;
    // Whether a base from the page's address may be used: a folder beside the page, or a server on the
    // player's own device (http or https on localhost, 127.0.0.1 or [::1]), as qel-ads serve is reached.
    // A link to the page cannot send the game's configuration requests to another site.
    static bool allowedBase(std::string_view base);

private:
    std::string base_;
};

}  // namespace app
