/*
 * Each activation starts a coroutine that waits, then calls LocalObjectPool::PushBackObject, which
 * ignores an object already asleep.
 */
#include "foundation/pools/PoolReturner.h"

#include "foundation/pools/LocalObjectPool.h"

namespace Quornix::Foundation {

void PoolReturner::OnEnable() {
    StartCoroutine(ReturnLater());
}

Engine::Routine PoolReturner::ReturnLater() {
    co_await Engine::WaitForSeconds{time};
    LocalObjectPool::PushBackObject(gameObject());
}

}  // namespace Quornix::Foundation
