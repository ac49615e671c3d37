#pragma once
// Where the honest clients and a lying peer meet: the relay in this process or the relay executable, each
// with the room the game's master makes and a way to read the relay's refusals.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "battle/net/RoomKeyOwners.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Time.h"
#include "platform/net/EnetTransport.h"
#include "tests/fixtures/engine/LogLines.h"
#include "tests/fixtures/room/LyingPeer.h"
#include "tests/fixtures/room/RelayProcess.h"
#include "tests/fixtures/room/RoomRig.h"

namespace Quornix::Testing {

// The room as the master made it: the keys the game puts in at creation.
inline Net::RoomOptions GameRoom() {
    Net::RoomOptions options;
    options.maxPlayers = 6;
    options.masterKeys = Battle::RoomKeyOwners::Master();
    options.customRoomProperties = {{"C0", Net::Value("Escort_Map")},
                                    {"C1", Net::Value("E")},
                                    {"C9", Net::Value(std::int32_t{3})},
                                    {"RM", Net::Value(std::int32_t{4321})},
                                    {"H", Net::Value(Net::StringArray{"", "", ""})},
                                    {"NTR", Net::Value(Net::StringArray{"", "", ""})}};
    return options;
}

// One write a row of what the master alone writes, and the value the liar would have everyone hold.
struct ForbiddenWrite {
    const char* what;
    const char* key;
    Net::Value value;
};
inline std::vector<ForbiddenWrite> ForbiddenWrites() {
    return {
        {"ratings sent at the end", "NTR", Net::Value(Net::StringArray{"liar", "liar", "liar"})},
        {"the battle's statistics", "EP", Net::Value(Net::StringArray{"99 kills"})},
        {"the bot roster", "BD", Net::Value(Net::StringArray{"forged bot"})},
        {"the bot roster's completion", "CD", Net::Value(true)},
        {"the level's seed", "RM", Net::Value(std::int32_t{1})},
        {"the room's places", "H", Net::Value(Net::StringArray{})},
        {"the map", "C0", Net::Value("Other_Map")},
        {"the rating bucket", "C9", Net::Value(std::int32_t{0})},
    };
}
// The write as the liar sends it, twice: alone, and mixed with a key anyone may write (refused whole).
inline void SendForbiddenWrite(LyingPeer& liar, const ForbiddenWrite& write) {
    liar.Send(Net::Msg::SetRoomProperties{{{write.key, write.value}}, 0});
    liar.Send(
        Net::Msg::SetRoomProperties{{{write.key, write.value}, {"Free", Net::Value(std::int32_t{1})}}, 0});
}

// The line the relay writes, once, when `actor` writes a key the master owns.
inline std::string RefusedWriteLine(std::int32_t actor, const std::string& key) {
    return "actor " + std::to_string(actor) + ": only the master client writes the room property \"" + key +
           "\"";
}

// One relay and the liar's link to it.
class LiarRelay {
public:
    // The relay executable when `executable`, else the one of `rig`'s hub.
    explicit LiarRelay(bool executable) {
        if (executable) process.emplace(120);
        relayLog.GetLog().StartCapture();
    }
    bool OnSockets() const { return process.has_value(); }
    // 0 for the relay in this process; 0 too when the executable did not start (the caller checks Ready).
    std::uint16_t Port() const { return process ? process->Port() : 0; }
    bool Ready() const { return !process || process->Port() != 0; }

    std::unique_ptr<LyingPeer> Liar(RoomRig& rig) {
        if (process)
            return std::make_unique<LyingPeer>(Net::CreateEnetTransport("127.0.0.1", process->Port()));
        Engine::Clock* clock = &rig.App(0).GetClock();
        return std::make_unique<LyingPeer>(
            rig.Hub().CreateLink([clock] { return clock->UnixMilliseconds(); }));
    }
    // The liar's traffic both ways. The relay in this process logs into the application whose step
    // carried the packet in: here, one of its own.
    void Carry(LyingPeer& liar) {
        Engine::Application::Scope scope(relayLog);
        liar.Service();
    }
    int RelayLines(const std::string& line) {
        return process ? static_cast<int>(process->ErrorLines(line).size()) : LogCount(relayLog, line);
    }
    // The liar's and every client's frames until `done` holds: on sockets with a short pause each, at most
    // twenty seconds; in this process at most six hundred frames.
    bool Until(RoomRig& rig, LyingPeer& liar, const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int f = 0; OnSockets() ? std::chrono::steady_clock::now() < end : f < 600; ++f) {
            Carry(liar);
            if (OnSockets()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            rig.Step();
            if (done()) return true;
        }
        return false;
    }
    // `n` frames of everybody's traffic.
    void Frames(RoomRig& rig, LyingPeer& liar, int n) {
        Until(rig, liar, [&n] { return --n <= 0; });
    }
    // The liar joins the room of `rig`'s first `honest` clients; true once every one of them knows it.
    bool Join(RoomRig& rig, LyingPeer& liar, int honest) {
        if (!Until(rig, liar, [&] { return liar.Greeted(); })) return false;
        liar.Join(RoomRig::RoomName);
        return Until(rig, liar, [&] {
            if (!liar.InRoom()) return false;
            for (int i = 0; i < honest; ++i)
                if (!rig.Client(i).FindPlayer(liar.Actor())) return false;
            return true;
        });
    }
    // The liar's own player property: it goes through, and once every honest client still in the room has
    // it, whatever the liar sent before it has been dealt with.
    bool Mark(RoomRig& rig, LyingPeer& liar, int honest, std::int32_t n) {
        liar.Send(Net::Msg::SetPlayerProperties{liar.Actor(), {{"Mark", Net::Value(n)}}, 0});
        return Until(rig, liar, [&] {
            for (int i = 0; i < honest; ++i) {
                if (!rig.Client(i).InRoom()) continue;
                auto p = rig.Client(i).FindPlayer(liar.Actor());
                if (!p || p->Get<std::int32_t>("Mark") != n) return false;
            }
            return true;
        });
    }

private:
    std::optional<RelayProcess> process;
    Engine::Application relayLog{Engine::ApplicationSettings{}};
};

}  // namespace Quornix::Testing
