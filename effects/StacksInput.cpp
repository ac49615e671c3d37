/*
 * Forwards stacks to listeners, dropping null kinds and anything sent while disabled.
 */
#include "effects/StacksInput.h"

namespace Quornix::Effects {

void StacksInput::OnStack(const Kind& type, int value) {
    if (!inputEnabled || !Stack.HasListeners() || !type) return;
    Stack.Invoke(type, value);
}

}  // namespace Quornix::Effects
