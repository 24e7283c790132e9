/*
 * Writes dotQEL files as text, and derives the binary form by packing that text in blocks. The
 * grid's writers have a fixed order: WriteGridModel leaves the model's brace open, then either
 * BigGridText closes it, or WriteSkin adds the bones inside it, closes it and appends the
 * envelopes. WriteCompressed reads a finished text file back, so BigGridBinary first has
 * BigGridText make one.
 */
#include "dotqel_inputs.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include <zlib.h>

#include "harness.h"
#include "inputs.h"
#include "lanthorn/fileio/filters/length_field.h"

namespace lanthorn::bench {
namespace {

constexpr int kBlockSize = 131072;

template <std::size_t kWidth>
void WriteAttributes(std::ostream& out, const char* name, const char* semantic, std::array<float, kWidth> (*of)(int)) {
    // The width becomes part of the type name: arrays of 3 and 2 floats give "FLOAT3" and
    // "FLOAT2".
    out << "\t\t\tQEL_SubComponentAttributeList " << name << " { \n\t\t\t\t\"" << semantic << "\", \"FLOAT" << kWidth
        << "\", " << BigGrid::kVertexCount << ",\n";
    for (int vertex = 0; vertex < BigGrid::kVertexCount; ++vertex) {
        out << "\t\t\t\t";
        for (const float value : of(vertex)) out << value << ',';
        out << '\n';
    }
    out << "\t\t\t}\n\n";
}

/// The model is left open.
void WriteGridModel(std::ostream& out) {
    out << kTextHeader << "DY_Model MDL-grid { \n\tQEL_Mesh MSH-grid { \n\t\tQEL_Shape SHP-grid-ORG { \n"
        << "\t\t\t\"ORDERED\", \n";
    WriteAttributes(out, "position", "POSITION", BigGrid::Position);
    WriteAttributes(out, "normal", "NORMAL", BigGrid::Normal);
    WriteAttributes(out, "texcoord", "TEXCOORD", BigGrid::TexCoord);

    out << "\t\t}\n\n\t\tQEL_VertexList { \n\t\t\t1, \"position\", " << BigGrid::kVertexCount << ",\n";
    for (int vertex = 0; vertex < BigGrid::kVertexCount; ++vertex) out << "\t\t\t" << vertex << ",\n";

    out << "\t\t}\n\n\t\tQEL_TriangleList { \n\t\t\t2, \"normal\", \"texcoord\", \"\", " << BigGrid::kTriangleCount
        << ",\n";
    for (int triangle = 0; triangle < BigGrid::kTriangleCount; ++triangle) {
        for (const int vertex : BigGrid::Triangle(triangle)) {
            // A corner takes one index each for vertex, normal and texcoord. They are equal
            // because the lists are all written in vertex order.
            out << "\t\t\t" << vertex << ',' << vertex << ',' << vertex << ",\n";
        }
        out << '\n';
    }
    out << "\t\t}\n\n\t}\n\n";
}

/// The bones stand on a lattice, and a vertex is shared among the four around it.
void WriteSkin(std::ostream& out) {
    constexpr int kSide = 8;
    std::vector<std::vector<std::pair<int, float>>> envelopes(kSide * kSide);
    for (int vertex = 0; vertex < BigGrid::kVertexCount; ++vertex) {
        const auto [u, v] = BigGrid::TexCoord(vertex);
        const float x = u * (kSide - 1), y = v * (kSide - 1);
        // The limit of 6 keeps the second column and row on the lattice. With u = 1, x is 7, and
        // without the limit column 8 would be used, which falls into the next row or past the end.
        // This needs u and v from 0 to 1.
        const int left = std::min(static_cast<int>(x), kSide - 2), top = std::min(static_cast<int>(y), kSide - 2);
        for (const int row : {top, top + 1}) {
            for (const int column : {left, left + 1}) {
                // The four shares add up to 100: x = 3.5 and y = 2 give 50 each to columns 3 and 4
                // of row 2, and 0 to those of row 3. Zeros are stored too, so each vertex has four
                // entries.
                const float weight = 100 * (1 - std::abs(x - column)) * (1 - std::abs(y - row));
                envelopes[row * kSide + column].emplace_back(vertex, weight);
            }
        }
    }

    // Written before the closing brace, so the bones are nested in the grid's model.
    for (std::size_t bone = 0; bone < envelopes.size(); ++bone) out << "\tDY_Model MDL-bone" << bone << " { }\n";
    out << "}\n\nDY_EnvelopeList { " << envelopes.size() << ",\n";
    for (std::size_t bone = 0; bone < envelopes.size(); ++bone) {
        out << "\tDY_Envelope { \"MDL-grid\", \"MDL-bone" << bone << "\", " << envelopes[bone].size() << ",\n";
        for (const auto& [vertex, weight] : envelopes[bone]) out << "\t\t" << vertex << ',' << weight << ",\n";
        out << "\t}\n";
    }
    out << "}\n";
}

void WriteLength(std::ostream& out, std::size_t length) {
    // As an unsigned char, each byte is streamed as itself and not as digits.
    for (const unsigned char byte : EncodeLength(static_cast<std::int32_t>(length))) out << byte;
}

void WriteCompressed(std::ostream& out, const std::string& textPath) {
    std::ifstream text(textPath, std::ios::binary);
    // The text header is skipped because the binary one takes its place.
    text.ignore(kTextHeader.size());
    out << "qel 0600bin 0032\n\n";
    std::vector<char> raw(kBlockSize);
    // compressBound covers the worst case, so even a block that does not shrink fits.
    std::vector<char> packed(compressBound(kBlockSize));
    // A short last block fails the stream, but gcount still reports its bytes. The next read then
    // yields 0 and ends the loop.
    while (const uLong rawLength = text.read(raw.data(), kBlockSize).gcount()) {
        // The default level inflates about as fast as the toolkit's level 9, and is made in far less time.
        uLongf length = packed.size();
        Require(compress(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<Bytef*>(raw.data()),
                         rawLength) == Z_OK,
                "a block can be compressed");
        WriteLength(out, rawLength);
        WriteLength(out, length);
        out << std::string_view(packed.data(), length);
    }
    // InflateBlocks stops at this 0.
    WriteLength(out, 0);
}

}  // namespace

std::string BigGridText() {
    return GeneratedFile("grid.qel", [](std::ostream& out) {
        WriteGridModel(out);
        out << "}\n\n";
    });
}

std::string SkinnedBigGridText() {
    return GeneratedFile("grid-skinned.qel", [](std::ostream& out) {
        WriteGridModel(out);
        WriteSkin(out);
    });
}

std::string BigGridBinary() {
    return GeneratedFile("grid-binary.qel", [](std::ostream& out) { WriteCompressed(out, BigGridText()); });
}

std::string PlacedModelsText(int count) {
    // The scaling orientation, the pivots, their compensation and the neutral pose, which a placement leaves at
    // zero: 3 + 9 + 9 + 12 of the transform's 44 values.
    constexpr int kUnplacedValues = 33;
    return GeneratedFile("placed" + std::to_string(count) + ".qel", [=](std::ostream& out) {
        out << kTextHeader;
        for (int i = 0; i < count; ++i) {
            const auto [position, turn, scaling] = Placement::Of(i);
            out << "DY_Model MDL-m" << i << " { \n\tQEL_Transform { \n\t\t";
            for (const float value : position) out << value << ", ";
            out << 0.0f << ", " << turn << ", " << 0.0f << ", \"XYZ\", ";
            for (const float value : scaling) out << value << ", ";
            out << "0,\n\t\t";
            // Before these come 3 + 3 + 1 + 3 + 1 = 11 values, which with the 33 zeros make up the
            // 44.
            for (int value = 0; value < kUnplacedValues; ++value) out << "0,";
            out << "\n\t}\n}\n\n";
        }
    });
}

std::string RepeatedText(const std::string& name, const char* before, const char* repeated, int count,
                         const char* after) {
    // The file name depends on the name and the count alone, so different texts need different
    // names. The captured references are valid only while this call lasts.
    return GeneratedFile(name + std::to_string(count) + ".qel", [&](std::ostream& out) {
        out << kTextHeader << before;
        for (int i = 0; i < count; ++i) out << repeated;
        out << after;
    });
}

}  // namespace lanthorn::bench
