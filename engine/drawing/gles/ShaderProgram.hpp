// The backend's shader pairs: vertices already in design space, mapped to clip space by the
// view's affine transform. For quads each fragment is its texel times the vertex's premultiplied
// colour; the mix of a cross-fade takes the texels of two pictures, the second by a weight.
#pragma once

#include <string>

#include "engine/core/Geometry.hpp"

namespace engine::gles {

class ShaderProgram {
public:
    // Attribute locations, bound before linking.
    static constexpr unsigned kPosition = 0;
    static constexpr unsigned kTexCoord = 1;
    static constexpr unsigned kColor = 2;

    enum class Kind { Quads, Mix };

    // Compiles and links in the current context; false (with `error` set) when the driver refuses.
    bool create(std::string& error, Kind kind = Kind::Quads);
    // The context that held the program is gone: the name is no longer ours.
    void forget() { program_ = 0; }
    void destroy();
    [[nodiscard]] bool exists() const { return program_ != 0; }

    // Makes the program current with the transform from design points to clip space.
    void use(const AffineTransform& designToClip) const;
    // A mix only, once in use: the second picture's share, 0 to 1 (texture unit 1 holds it).
    void setWeight(float weight) const;

private:
    unsigned program_ = 0;
    int transform_ = -1;
    int sampler_ = -1;
    int other_ = -1;
    int weight_ = -1;
};

} // namespace engine::gles
