#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Quornix::Services {

// The platforms the game tells apart (store, ad keys, editor-only shortcuts).
enum class RuntimePlatform {
    Android,
    IPhonePlayer,
    WindowsEditor,
    WindowsPlayer,
    OSXEditor,
    OSXPlayer,
    LinuxPlayer
};

// Which platform this client presents itself as. The headless client stands in for the phone build,
// so it is Android unless a setting or a test says otherwise.
class PlatformIdentity {
public:
    static PlatformIdentity& Current();

    RuntimePlatform Platform() const { return platform; }
    void SetPlatform(RuntimePlatform value) { platform = value; }
    bool IsEditor() const;
    bool IsMobile() const;
    // Apple phone or desktop: where a store restore exists.
    bool IsApple() const;
    std::string Name() const { return std::string(NameOf(platform)); }

    static std::string_view NameOf(RuntimePlatform value);
    static std::optional<RuntimePlatform> Parse(std::string_view name);

private:
    RuntimePlatform platform = RuntimePlatform::Android;
};

}  // namespace Quornix::Services
