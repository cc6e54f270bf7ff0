#pragma once
// An immutable body, or none, that every copy shares: a study's runs copy their scenario and set up
// its routes thousands of times, and each copy of a route is then a reference, not its bytes.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class SharedBytes {
public:
    SharedBytes() = default;
    SharedBytes(std::string bytes) : bytes_(std::make_shared<const std::string>(std::move(bytes))) {}
    SharedBytes(const char* text) : SharedBytes(std::string(text)) {}
    SharedBytes(const std::vector<std::uint8_t>& bytes) : SharedBytes(bytes.begin(), bytes.end()) {}
    SharedBytes(std::initializer_list<std::uint8_t> bytes) : SharedBytes(bytes.begin(), bytes.end()) {}
    template <class It>
    SharedBytes(It first, It last) : SharedBytes(std::string(first, last)) {}

    // False for none (a route without a body), true for an empty body too.
    explicit operator bool() const { return bytes_ != nullptr; }
    const std::string& operator*() const { return *bytes_; }
    const std::string* operator->() const { return bytes_.get(); }
    std::string value_or(std::string_view fallback) const { return bytes_ ? *bytes_ : std::string(fallback); }
    std::size_t size() const { return bytes_ ? bytes_->size() : 0; }
    std::string_view view() const { return bytes_ ? std::string_view(*bytes_) : std::string_view(); }

    friend bool operator==(const SharedBytes& a, std::string_view b) { return a && a.view() == b; }

private:
    std::shared_ptr<const std::string> bytes_;
};

}  // namespace qel
