#pragma once

namespace Quornix::Engine {
class Resources;
}

namespace Quornix::Education {

// The battle tutorial's template: the guide with its appear, talk and leave animations, whose ends call
// the guide back.
struct EducationTemplates {
    static void Register(Engine::Resources& resources);
};

}  // namespace Quornix::Education
