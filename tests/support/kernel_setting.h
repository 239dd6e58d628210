// A kernel setting as this process alone sees it. The sandbox shares the machine's kernel settings, so a test never
// writes one: it stands a file of its own over the setting's name instead.
#pragma once

#include <string>
#include <string_view>

namespace rized::test {

// Moves this process into a mount namespace of its own, with private mounts, and binds a file that holds `value` over
// `setting`, a name under /proc/sys or another file of /proc, until it goes. The process must not have started a
// thread yet.
class KernelSetting {
public:
    KernelSetting(std::string setting, std::string_view value);
    ~KernelSetting();
    KernelSetting(const KernelSetting&) = delete;
    KernelSetting& operator=(const KernelSetting&) = delete;

    // What the setting reads from now on.
    void set(std::string_view value) const;

private:
    void standOver(std::string_view value);

    std::string setting_;
    std::string file_;
};

} // namespace rized::test
