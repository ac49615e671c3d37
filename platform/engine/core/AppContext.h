#pragma once

namespace Quornix::Engine {

class LogChannel;
class TimeState;
class Random;

// What the static readers (Log, Time, Random) reach on this thread: the parts of the application that
// is current here. Only the application fills and installs it, so those readers need nothing of it.
class AppContext {
public:
    LogChannel* log = nullptr;
    TimeState* time = nullptr;
    Random* random = nullptr;

    // The context current on this thread, or null.
    static AppContext* Current();
    // Current(), or an error written to standard error and std::terminate when none: game code relies on one.
    static AppContext& Require();

private:
    friend class Application;
    // Returns the context that was current before.
    static AppContext* MakeCurrent(AppContext* context);
};

}  // namespace Quornix::Engine
