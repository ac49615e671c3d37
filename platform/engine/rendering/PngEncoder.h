#pragma once
#include <optional>
#include <string>

namespace Quornix::Engine {

class Texture2D;

// A texture's pixels as a PNG file's bytes: 8 bits a channel, with alpha unless the texture's format has
// none, its top row first. None (logged) for an empty or unreadable texture.
std::optional<std::string> EncodeToPNG(const Texture2D& texture);

}  // namespace Quornix::Engine
