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

private:
    std::string base_;
};

}  // namespace app
