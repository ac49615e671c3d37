#pragma once

namespace Quornix::DevTools::TestBattle {

// The kinds of test bot a spawn button makes.
enum class TestBotType { Stay = 0, Run = 1, Suicide = 2 };
// What the next spawned bots get from the panel's fields.
enum class BotParams { HP = 0, Speed = 1 };

}  // namespace Quornix::DevTools::TestBattle
