/*
 * Holds the installed package names in one sorted set without duplicates, which the setters edit
 * and the queries read; empty names are never stored.
 */
#include "platform/android/PackageManager.h"

namespace qel {

namespace {
// The transparent std::less<> lets find take a string_view without building a string.
std::set<std::string, std::less<>>& packages() {
    static std::set<std::string, std::less<>> set;
    return set;
}
}  // namespace

void PackageManager::setInstalled(const std::vector<std::string>& list) {
    // Replaces the whole list rather than adding to it.
    packages().clear();
    for (const auto& p : list) install(p);
}

void PackageManager::install(std::string_view package) {
    if (!package.empty()) packages().emplace(package);
}

void PackageManager::uninstall(std::string_view package) {
    auto it = packages().find(package);
    if (it != packages().end()) packages().erase(it);
}

bool PackageManager::isInstalled(std::string_view package) {
    return !package.empty() && packages().find(package) != packages().end();
}

std::vector<std::string> PackageManager::installed() { return {packages().begin(), packages().end()}; }

}  // namespace qel
