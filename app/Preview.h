#pragma once
// `qel-game --preview URL --preview-ca FILE`: the maker's hosts sent to a preview server on the loopback
// (qel-ads serve), over real HTTPS, so a person sees a configuration in the game before it ships. At
// start the server is asked which hosts it serves (trusting the test authority in FILE for the loopback
// address); then every https request to one of them connects to the server, that authority trusted
// for them alone; other requests go where they would.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {
class CurlTransport;
}

namespace app {

struct GameOptions;

class Preview {
public:
    // Throws std::runtime_error (one line) when the URL is not an https address of this machine, the
    // authority file cannot be read, or the server cannot be asked.
    static Preview connect(const std::string& url, const std::string& authorityFile);
    // The preview the command line asks for, if any, into `preview`; false after saying on stderr why
    // it cannot be had.
    static bool connectIfAsked(const GameOptions& options, std::optional<Preview>& preview);

    const std::vector<std::string>& hosts() const { return hosts_; }
    // A transport for the game's requests, the maker's hosts sent to the server.
    std::unique_ptr<qel::CurlTransport> transport() const;

    // A headless run's frames stand still while one of the transport's requests is on the wire, up to a
    // limit, so that real network time does not pass for nothing on the virtual clock.
    static void waitForTransfers(const qel::CurlTransport& transport);

private:
    std::string connectTo_;  // "127.0.0.1:PORT"
    std::string authority_;
    std::vector<std::string> hosts_;
};

}  // namespace app
