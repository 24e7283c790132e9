// What generated inputs share. They are written without the toolkit, so that they do not depend on what they measure.
#pragma once

#include <array>
#include <functional>
#include <iosfwd>
#include <string>

namespace lanthorn::bench {

/// The path of a scratch file, which is generated on first use. The stream writes floats with six decimals.
std::string GeneratedFile(const std::string& name, const std::function<void(std::ostream& out)>& generate);

/// The big grid: a rippled square of half a million vertices and a million triangles.
struct BigGrid {
    static constexpr int kSide = 708;
    static constexpr int kVertexCount = kSide * kSide;
    static constexpr int kTriangleCount = 2 * (kSide - 1) * (kSide - 1);

    static std::array<float, 3> Position(int vertex);
    static std::array<float, 3> Normal(int vertex);
    static std::array<float, 2> TexCoord(int vertex);
    /// The vertices of its corners.
    static std::array<int, 3> Triangle(int triangle);
};

/// Where the scenes of many small objects put their object of that number: along a line, each turned a little more.
struct Placement {
    std::array<float, 3> position;
    /// Degrees about Y.
    float turn;
    std::array<float, 3> scaling;

    static Placement Of(int object);
};

}  // namespace lanthorn::bench
