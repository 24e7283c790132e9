#include "inputs.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "harness.h"

namespace lanthorn::bench {

std::string GeneratedFile(const std::string& name, const std::function<void(std::ostream& out)>& generate) {
    std::string path = ScratchPath(name);
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        generate(out << std::fixed);
        Require(out.flush().good(), "an input can be written");
    }
    return path;
}

std::array<float, 2> BigGrid::TexCoord(int vertex) {
    const int row = vertex / kSide;
    return {static_cast<float>(vertex % kSide) / (kSide - 1), static_cast<float>(row) / (kSide - 1)};
}

std::array<float, 3> BigGrid::Position(int vertex) {
    const auto [u, v] = TexCoord(vertex);
    const float x = 100 * u - 50;
    const float z = 100 * v - 50;
    return {x, std::sin(x) * std::cos(z), z};
}

std::array<float, 3> BigGrid::Normal(int vertex) {
    const auto [x, y, z] = Position(vertex);
    const float slopeX = std::cos(x) * std::cos(z);
    const float slopeZ = -std::sin(x) * std::sin(z);
    const float length = std::hypot(slopeX, 1.0f, slopeZ);
    return {-slopeX / length, 1 / length, -slopeZ / length};
}

std::array<int, 3> BigGrid::Triangle(int triangle) {
    const int cell = triangle / 2;
    const int corner = cell + cell / (kSide - 1);
    if (triangle % 2 == 0) return {corner, corner + kSide, corner + 1};
    return {corner + 1, corner + kSide, corner + kSide + 1};
}

Placement Placement::Of(int object) {
    return {{static_cast<float>(object), 0, 0}, static_cast<float>(object % 360), {1, 1, 1}};
}

}  // namespace lanthorn::bench
