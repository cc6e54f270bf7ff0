#pragma once
// A cpp-httplib server on 127.0.0.1 and an OS-chosen port, run on its own thread for one test.

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace qeltest {

class LoopbackServer {
public:
    LoopbackServer() {
        server.set_keep_alive_timeout(1);
        // Enough workers that no connection waits for another's keep-alive to lapse.
        server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    }
    ~LoopbackServer() { stop(); }

    // Call after registering handlers.
    void start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    void stop() {
        if (!thread_.joinable()) return;
        server.stop();
        thread_.join();
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    httplib::Server server;

private:
    int port_ = -1;
    std::thread thread_;
};

}  // namespace qeltest
