/*
 * Holds the platform the client presents itself as and answers questions about it. One table pairs
 * platform values with names and serves both directions, NameOf and Parse. The groups overlap:
 * OSXEditor counts as both editor and Apple, IPhonePlayer as both mobile and Apple.
 */
#include "platform/services/PlatformIdentity.h"

#include <array>
#include <utility>

#include "platform/engine/core/Application.h"

namespace Quornix::Services {

namespace {
// A new platform needs a row here and a larger array size; without the row NameOf gives "Unknown"
// and Parse cannot return it.
constexpr std::array<std::pair<RuntimePlatform, std::string_view>, 7> Names{{
    {RuntimePlatform::Android, "Android"},
    {RuntimePlatform::IPhonePlayer, "IPhonePlayer"},
    {RuntimePlatform::WindowsEditor, "WindowsEditor"},
    {RuntimePlatform::WindowsPlayer, "WindowsPlayer"},
    {RuntimePlatform::OSXEditor, "OSXEditor"},
    {RuntimePlatform::OSXPlayer, "OSXPlayer"},
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},
}};
}  // namespace

PlatformIdentity& PlatformIdentity::Current() {
    return Engine::AppStatic<PlatformIdentity>::Get();
}

bool PlatformIdentity::IsEditor() const {
    return platform == RuntimePlatform::WindowsEditor || platform == RuntimePlatform::OSXEditor;
}

bool PlatformIdentity::IsMobile() const {
    return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
}

bool PlatformIdentity::IsApple() const {
    return platform == RuntimePlatform::IPhonePlayer || platform == RuntimePlatform::OSXPlayer ||
           platform == RuntimePlatform::OSXEditor;
}

std::string_view PlatformIdentity::NameOf(RuntimePlatform value) {
    for (const auto& [p, name] : Names)
        if (p == value) return name;
    return "Unknown";
}

// The match is exact and case-sensitive, so "android" and "Unknown" both give none.
std::optional<RuntimePlatform> PlatformIdentity::Parse(std::string_view name) {
    for (const auto& [p, text] : Names)
        if (text == name) return p;
    return std::nullopt;
}

}  // namespace Quornix::Services
