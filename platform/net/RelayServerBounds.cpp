// How much one player can make the relay and the room's other players hold.
#include <algorithm>

#include "platform/engine/core/Log.h"
#include "platform/net/RelayServer.h"

namespace Quornix::Net {

// Counts one refused message twice over, as dropped and as over a bound, then logs it keyed by the
// bound's name and the actor. A peer outside a room logs an empty room name, and the clock's
// reading is divided by 1000 for the log.
void RelayServer::RefuseOverBound(const Peer& peer, std::string_view bound, const std::string& text) {
    ++stats.droppedMessages;
    ++stats.overBound;
    boundLines.Write(Engine::LogLevel::Error, bound, peer.actor,
                     "[Net relay] actor " + std::to_string(peer.actor) + " in room " +
                         (peer.room ? peer.room->name : std::string()) + ": " + text,
                     static_cast<double>(clock()) / 1000.0);
}

// Scene objects are counted under owner 0 against the room's cap, others under the actor's own
// number. This only reads the count and adds nothing to it; an owner without an entry holds no
// objects. A count of cap - 1 still passes, a count equal to cap is refused.
bool RelayServer::MayMakeObject(Peer& peer, Room& room, bool sceneObject) {
    const std::int32_t owner = sceneObject ? 0 : peer.actor;
    const std::size_t cap = sceneObject ? MaxRoomObjects : MaxObjectsPerPlayer;
    auto it = room.objects.find(owner);
    if (it == room.objects.end() || it->second < cap) return true;
    RefuseOverBound(peer, sceneObject ? "room objects" : "objects",
                    std::string(sceneObject ? "the room holds " : "holds ") + std::to_string(cap) +
                        " objects already; an instantiation refused");
    return false;
}

void RelayServer::ForgetView(Room& room, std::int32_t viewId) {
    auto it = room.views.find(viewId);
    if (it == room.views.end()) return;
    auto count = room.objects.find(it->second.owner);
    // An owner's entry goes when its last object does, so a count of 1 falls to 0 and is erased.
    // The view is erased after this, since its owner is read through it.
    if (count != room.objects.end() && count->second > 0 && --count->second == 0) room.objects.erase(count);
    room.views.erase(it);
}

bool RelayServer::Buffer(Peer& peer, Room& room, BufferedEvent event) {
    BufferUse& own = room.bufferUse[event.author];
    const std::size_t calls = event.call ? 1 : 0;
    const std::size_t bytes = event.message.size();
    // Both bounds, the author's and the room's, are tested before any total changes, so a refused
    // event adds to none of them. Use is charged to the event's author, while the refusal is
    // logged under the peer. An event that is no call adds 0 here and counts by its bytes alone.
    if (own.calls + calls > MaxBufferedCallsPerPlayer ||
        room.bufferTotal.calls + calls > MaxBufferedCallsPerRoom) {
        RefuseOverBound(peer, "buffered calls", "too many buffered calls; one refused");
        return false;
    }
    if (own.bytes + bytes > MaxBufferedBytesPerPlayer ||
        room.bufferTotal.bytes + bytes > MaxBufferedBytesPerRoom) {
        RefuseOverBound(peer, "buffered bytes",
                        "buffered messages would pass their bytes' bound; one of " + std::to_string(bytes) +
                            " bytes refused");
        return false;
    }
    own.calls += calls;
    own.bytes += bytes;
    room.bufferTotal.calls += calls;
    room.bufferTotal.bytes += bytes;
    room.buffer.push_back(std::move(event));
    return true;
}

void RelayServer::EraseBuffered(Room& room, const std::function<bool(const BufferedEvent&)>& drop) {
    std::erase_if(room.buffer, [&](BufferedEvent& e) {
        if (!drop(e)) return false;
        const std::size_t calls = e.call ? 1 : 0;
        auto it = room.bufferUse.find(e.author);
        if (it != room.bufferUse.end()) {
            // Subtracting at most what is there keeps the unsigned totals from wrapping round to
            // huge values, which would refuse every later event.
            it->second.calls -= std::min(it->second.calls, calls);
            it->second.bytes -= std::min(it->second.bytes, e.message.size());
            if (it->second.calls == 0 && it->second.bytes == 0) room.bufferUse.erase(it);
        }
        room.bufferTotal.calls -= std::min(room.bufferTotal.calls, calls);
        room.bufferTotal.bytes -= std::min(room.bufferTotal.bytes, e.message.size());
        // The message is moved out last, because the subtractions above still need its size.
        if (spareBodies.size() < MaxSpareBodies) spareBodies.push_back(std::move(e.message));
        return true;
    });
}

// Views and buffered events that are to go must be removed before this call, or the blocks of
// their ids stay out of the free set.
void RelayServer::ReleaseViewBlocks(Peer& peer, Room& room) {
    if (peer.viewBlocks.empty()) return;
    // A view still in play (the room keeps a leaver's objects unless told to clean up) keeps its block
    // from being granted twice.
    std::set<std::int64_t> inUse;
    // Ids below FirstDynamicViewId belong to no block. From there each run of ViewIdBlockSize ids
    // is one block: FirstDynamicViewId + ViewIdBlockSize - 1 is in block 0, the next id in block
    // 1.
    const auto hold = [&](std::int32_t viewId) {
        if (viewId >= FirstDynamicViewId)
            inUse.insert((std::int64_t{viewId} - FirstDynamicViewId) / ViewIdBlockSize);
    };
    for (const auto& [viewId, view] : room.views) hold(viewId);
    // Kept calls for an id hold it too, so a later owner of the id does not get them.
    for (const auto& event : room.buffer) hold(event.viewId);
    for (std::int64_t block : peer.viewBlocks) {
        room.blockOwners.erase(block);
        if (!inUse.contains(block)) room.freeBlocks.insert(block);
    }
    peer.viewBlocks.clear();
}

}  // namespace Quornix::Net
