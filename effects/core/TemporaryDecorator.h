#pragma once
#include <memory>

#include "effects/core/ITemporary.h"

namespace Quornix::Effects::Core {

enum class WrapperLevel { Bottom = 0, Middle = 1, Top = 2 };

// One link of a chain around the chain inside it. Only the outermost link of a built chain
// (IsTopWrapper) registers the chain with the target's handler.
class TemporaryDecorator : public ITemporary {
public:
    // A missing inner chain is replaced by an already finished timed effect (and logged).
    explicit TemporaryDecorator(std::shared_ptr<ITemporary> decorated);

    bool IsTopWrapper() const { return isTopWrapper; }
    void SetTopWrapper(bool value) { isTopWrapper = value; }
    WrapperLevel Wrapper() const { return wrapper; }
    void SetWrapper(WrapperLevel value) { wrapper = value; }
    const std::shared_ptr<ITemporary>& Decorated() const { return decorated; }

    bool IsFinished() const override { return decorated->IsFinished(); }
    void Update(float deltaTime) override { decorated->Update(deltaTime); }
    // As the top link: refused by the target's handler, nothing of the chain activates.
    void Activate(GameObject* sourceObject, GameObject* targetObject, float power) override;
    // Whether the target's handler turned the last activation of this (top) link away.
    bool Refused() const { return refused; }
    void Deactivate() override { decorated->Deactivate(); }
    // A fresh link of the same concrete kind around `inner`.
    virtual std::shared_ptr<TemporaryDecorator> CreateDerivedClassInstace(
        std::shared_ptr<ITemporary> inner) const = 0;

    // A deep copy: new links, new properties (their own clones) and a new innermost effect.
    std::shared_ptr<ITemporary> CloneTemporary() const final;
    const ITemporary& Innermost() const final { return decorated->Innermost(); }
    bool SameEffect(const ITemporary& otherInnermost) const final {
        return decorated->Innermost().SameEffect(otherInnermost);
    }
    std::size_t Hash() const final { return decorated->Hash(); }
    std::string ToString() const override { return decorated->ToString(); }

protected:
    std::shared_ptr<ITemporary> decorated;
    bool isTopWrapper = false;
    bool refused = false;
    WrapperLevel wrapper = WrapperLevel::Middle;
};

}  // namespace Quornix::Effects::Core
