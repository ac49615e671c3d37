#pragma once
#include <functional>
#include <string>

#include "platform/engine/core/Component.h"

namespace Quornix::Ads {

// Base of every ad service behind the viewer. A shown video ends in exactly one of its two callbacks.
class AdsManager : public Engine::Component {
public:
    using Callback = std::function<void()>;

    // A short display name for log lines.
    virtual std::string ServiceName() const = 0;
    // A rewarded video can be shown now.
    virtual bool IsSupportAndReady() const = 0;
    virtual bool IsReady() const = 0;
    // Initialises the service, then calls `callback` (may be empty). May throw when the platform has no key.
    virtual void Init(Callback callback) = 0;
    virtual void Show(Callback success, Callback failure) = 0;

protected:
    bool WantsFrameCalls() const override { return false; }
};

}  // namespace Quornix::Ads
