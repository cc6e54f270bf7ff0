#pragma once
// `qel-ads serve`: a published folder (OUT/<host>/<path>) served over HTTPS on the loopback, each host
// by its folder, with a certificate from a test authority made for this server alone: its key lives in
// memory only, and its name constraints let it vouch for the served hosts and the loopback address and
// nothing else. The authority's certificate is written to a file, for `qel-game --preview URL
// --preview-ca FILE` to trust for those hosts. GET /.qel-preview/hosts on any host names the hosts.
// Asked as the server itself (127.0.0.1, localhost), GET /HOST/PATH is that host's file: the game's page
// maps the maker's hosts there (?hosts=URL) and, served on this machine, may read them across origins.

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace adstool {

class PreviewServer {
public:
    // Throws std::runtime_error when the folder holds no host or the server cannot be set up.
    PreviewServer(const std::string& folder, int port);
    ~PreviewServer();
    PreviewServer(const PreviewServer&) = delete;
    PreviewServer& operator=(const PreviewServer&) = delete;

    // Writes the authority's certificate (PEM); false with `error` set when it cannot.
    bool writeAuthority(const std::string& path, std::string& error) const;
    const std::string& authorityPem() const;
    // Serves in a thread of its own until stop() or the destructor.
    void start();
    void stop();

    int port() const;
    std::string url() const;  // https://127.0.0.1:PORT
    const std::vector<std::string>& hosts() const;

    // The host folders of a published folder: those named like hosts.
    static std::vector<std::string> hostsIn(const std::string& folder);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace adstool
