#pragma once
// The package manager of the emulated Android device: which apps are installed. The host or the
// scenario sets the list; it is device state, so StaticReset leaves it alone.

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class PackageManager {
public:
    static void setInstalled(const std::vector<std::string>& packages);
    static void install(std::string_view package);
    static void uninstall(std::string_view package);
    // Exact, case-sensitive match of the package name, as the platform does; "" is never installed.
    static bool isInstalled(std::string_view package);
    static std::vector<std::string> installed();
};

}  // namespace qel
