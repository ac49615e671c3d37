#include "data/UserDataLoadStep.h"

#include <memory>

#include "backend/client/ServerSettings.h"
#include "backend/client/TextWriter.h"
#include "data/UserData.h"
#include "foundation/start/CoroutineTicker.h"
#include "foundation/util/EngineLogWriter.h"
#include "platform/engine/Application.h"

namespace Quornix::Data {

namespace {
namespace Client = VantrelLab::Nivorn::Client;

// The step's writer of backend log lines into the engine log, one per application.
class StepLogWriter final : public Client::TextWriter {
public:
    void Write(std::string_view text) override { writer.Write(text); }
    void Flush() override { writer.Flush(); }

private:
    Foundation::EngineLogWriter writer;
};

struct StepLog {
    std::shared_ptr<StepLogWriter> writer = std::make_shared<StepLogWriter>();
};
}  // namespace

void UserDataLoadStep::ProcessStep() {
    GameStartStep::ProcessStep();
    Client::ServerSettings::SetLogOut(Engine::AppStatic<StepLog>::Get().writer);
    StartCoroutine(WaitForUserData());
}

Engine::Routine UserDataLoadStep::WaitForUserData() {
    // The load runs on the global host, so a watchdog stop of this step leaves it running.
    UserData::Init(Foundation::CoroutineTicker::Ensure());
    while (!UserData::IsReady()) co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};
    state = State::SUCCESS;
}

}  // namespace Quornix::Data
