// Three client executables, each with its own data folder and its own local backend, meet on the relay
// executable and play one escort battle to its result, told only by their traces.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/fixtures/paths/CheckoutPaths.h"
#include "tests/fixtures/room/RelayProcess.h"

namespace Quornix::Testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Frames of a twentieth of a second, five game seconds to the wall second: the start-up, the join
// countdown, the three-minute round, the result and the menu again fit in the frames (a client back in
// the menu early looks for its next battle meanwhile).
constexpr int Fps = 20, Speed = 5, Frames = 240 * Fps;

// One quornix-client process; its standard output and error go to a trace file.
class ClientProcess {
public:
    ClientProcess(const fs::path& folder, std::uint16_t relayPort, const fs::path& gameData, int seed)
        : trace(folder / "trace.txt") {
        const std::string client = (BinaryDir() / "quornix-client").string();
        if (access(client.c_str(), X_OK) != 0) {
            ADD_FAILURE() << "no client executable at " << client;
            return;
        }
        fs::create_directories(folder / "data");
        std::vector<std::string> args{client,
                                      "--relay",
                                      "127.0.0.1:" + std::to_string(relayPort),
                                      "--data",
                                      (folder / "data").string(),
                                      "--gamedata",
                                      gameData.string(),
                                      "--frames",
                                      std::to_string(Frames),
                                      "--fps",
                                      std::to_string(Fps),
                                      "--speed",
                                      std::to_string(Speed),
                                      "--seed",
                                      std::to_string(seed)};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int out = open(trace.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            execv(client.c_str(), argv.data());
            _exit(127);
        }
        close(out);
    }
    ~ClientProcess() {
        if (pid > 0 && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    bool Started() const { return pid > 0; }
    std::string Trace() const {
        std::ifstream in(trace);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Waits until the trace holds the text or the process has ended, at most until `until`.
    bool AwaitTrace(const std::string& text, Clock::time_point until) {
        while (Clock::now() < until) {
            if (Trace().find(text) != std::string::npos) return true;
            if (Ended()) return Trace().find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // The exit code once the process has ended by `until`; -1 when it has not (it is then killed).
    int AwaitExit(Clock::time_point until) {
        while (!Ended() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!exited) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    bool Ended() {
        if (pid <= 0) return true;
        if (!exited && waitpid(pid, &status, WNOHANG) == pid) exited = true;
        return exited;
    }

    fs::path trace;
    pid_t pid = -1;
    bool exited = false;
    int status = 0;
};

// The word after `prefix` on every line of the trace that holds it.
std::vector<std::string> WordsAfter(const std::string& trace, const std::string& prefix) {
    std::vector<std::string> found;
    for (auto at = trace.find(prefix); at != std::string::npos; at = trace.find(prefix, at + 1)) {
        const auto start = at + prefix.size();
        const auto end = trace.find_first_of(" \n", start);
        found.push_back(trace.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    return found;
}

// The fixture game data, with new profiles past the beginners' levels: a beginner's room stays closed
// to others and fills with bots.
fs::path VeteranGameData(const fs::path& root) {
    const fs::path data = root / "gamedata";
    fs::copy(SourceDir() / "assets" / "gamedata", data, fs::copy_options::recursive);
    std::ifstream in(data / "new-profile.json");
    nlohmann::json start = nlohmann::json::parse(in);
    in.close();
    start["Profile"]["Level"] = 5;
    start["Profile"]["Exp"] = 200;
    std::ofstream(data / "new-profile.json") << start.dump(1);
    return data;
}

TEST(EscortProcesses, ThreeClientProcessesPlayOneBattleOverTheRelayExecutable) {
    const fs::path root = fs::temp_directory_path() /
                          ("escort-processes-" + std::to_string(getpid()) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(root);
    struct Cleanup {
        fs::path root;
        ~Cleanup() {
            std::error_code ignored;
            fs::remove_all(root, ignored);
        }
    } cleanup{root};
    const fs::path gameData = VeteranGameData(root);
    RelayProcess relay(300);
    ASSERT_NE(relay.Port(), 0);

    const auto deadline = Clock::now() + std::chrono::seconds(110);
    std::vector<std::unique_ptr<ClientProcess>> clients;
    clients.push_back(std::make_unique<ClientProcess>(root / "client0", relay.Port(), gameData, 1));
    ASSERT_TRUE(clients[0]->Started());
    // The others search once the first has made the room.
    ASSERT_TRUE(clients[0]->AwaitTrace("[Multiplayer] creating the room", deadline)) << clients[0]->Trace();
    for (int i = 1; i < 3; ++i) {
        clients.push_back(std::make_unique<ClientProcess>(root / ("client" + std::to_string(i)), relay.Port(),
                                                          gameData, 1 + i));
        ASSERT_TRUE(clients.back()->Started());
    }
    for (std::size_t i = 0; i < clients.size(); ++i)
        EXPECT_EQ(clients[i]->AwaitExit(deadline), 0) << "client " << i;

    std::vector<std::string> rooms, winners;
    std::vector<std::set<std::string>> joined;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        SCOPED_TRACE("client " + std::to_string(i));
        const std::string whole = clients[i]->Trace();
        // The first battle, up to its result.
        const auto result = whole.find("[Trace] Scene loaded: 4 ResultEscort");
        ASSERT_NE(result, std::string::npos) << whole;
        const std::string trace = whole.substr(0, result);
        const auto room = WordsAfter(trace, "[Multiplayer] in the room ");
        const auto winner = WordsAfter(trace, "[Escort] team ");
        ASSERT_EQ(room.size(), 1u) << trace;
        ASSERT_EQ(winner.size(), 1u) << trace;
        rooms.push_back(room[0]);
        winners.push_back(winner[0]);
        const auto ids = WordsAfter(trace, "[Trace] Joined: ");
        joined.emplace_back(ids.begin(), ids.end());
        EXPECT_GE(joined.back().size(), 6u) << "three players and three bots at least";
        EXPECT_NE(whole.find("[Trace] Scene loaded: 2 MainMenu", result), std::string::npos)
            << "back in the main menu after the result";
    }
    for (std::size_t i = 1; i < clients.size(); ++i) {
        EXPECT_EQ(rooms[i], rooms[0]) << "one room";
        EXPECT_EQ(winners[i], winners[0]) << "one winner";
        EXPECT_EQ(joined[i], joined[0]) << "the same fighters";
    }
    EXPECT_TRUE(winners[0] == "1" || winners[0] == "2");
}

}  // namespace
}  // namespace Quornix::Testing
