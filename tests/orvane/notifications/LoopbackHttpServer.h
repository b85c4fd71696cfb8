/*
 * Serves fixed in-memory bodies over HTTP on the loopback interface, so that downloads can be
 * tested without a network. The constructor binds a socket and starts one background thread, which
 * reads a request, answers it and closes the connection before it accepts the next. The test's own
 * thread meanwhile reads the port and the hit count. The destructor raises a flag, waits for the
 * thread and only then closes the listening socket.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace notifications_test {

/// A tiny HTTP server on 127.0.0.1 (a free port) for one test: answers GET for the paths it was given
/// (200 with the body) and 404 for the rest, one request per connection. It stops when destroyed or,
/// whatever happens, after `lifetime` seconds.
class LoopbackHttpServer {
  public:
    explicit LoopbackHttpServer(std::map<std::string, std::string> files, double lifetime = 20.0)
        : files_(std::move(files)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname below reads back which one it was.
        // If bind or listen fails, port_ stays 0 and Ok() returns false.
        addr.sin_port = 0;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::listen(listen_, 8) == 0) {
            socklen_t len = sizeof addr;
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
            port_ = ntohs(addr.sin_port);
        }
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(lifetime));
        thread_ = std::thread([this, deadline] { Serve(deadline); });
    }

    ~LoopbackHttpServer() {
        stop_ = true;
        // Serve polls and accepts on listen_ until it returns, so the socket may be closed only
        // after the join.
        if (thread_.joinable()) thread_.join();
        if (listen_ >= 0) ::close(listen_);
    }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool Ok() const { return port_ != 0; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int Hits() const { return hits_; }

  private:
    void Serve(std::chrono::steady_clock::time_point deadline) {
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            pollfd p{listen_, POLLIN, 0};
            // The 20 ms timeout bounds how long a raised stop_ or a passed deadline goes unnoticed
            // while no client connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept(listen_, nullptr, nullptr);
            if (client < 0) continue;
            Answer(client);
            ::close(client);
        }
    }

    void Answer(int client) {
        std::string request;
        char buffer[1024];
        // A request may arrive in pieces, so reading goes on until the blank line that ends the
        // headers, or until 8192 bytes.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0) return;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<size_t>(n));
        }
        // Counted before the lookup, so a 404 is a hit too.
        ++hits_;
        const size_t start = request.find(' ') + 1;
        // "GET /pics/remote.png?v=2 HTTP/1.1" gives start 4 and "/pics/remote.png?v=2"; the next
        // line cuts the query.
        std::string path = request.substr(start, request.find(' ', start) - start);
        path = path.substr(0, path.find('?'));
        const auto it = files_.find(path);
        const std::string body = it == files_.end() ? std::string("not here") : it->second;
        const std::string head =
            std::string(it == files_.end() ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") +
            "\r\nContent-Type: image/png\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nConnection: close\r\n\r\n";
        const std::string response = head + body;
        size_t sent = 0;
        while (sent < response.size()) {
            // MSG_NOSIGNAL turns a client that hung up into an error return instead of a SIGPIPE
            // that would end the test process.
            const ssize_t n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    std::map<std::string, std::string> files_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> hits_{0};
    std::thread thread_;
};

}  // namespace notifications_test
