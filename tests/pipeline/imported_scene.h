// Pieces of dotQEL text, and the import of the scenes that tests make of them.
#pragma once

#include "lanthorn/pipeline/importer.h"
#include "support/content.h"

namespace lanthorn::test {

inline constexpr std::string_view kSceneHeader = "qel 0600txt 0032\n\n";

/// Fails the test when the importer reports a problem.
std::unique_ptr<host::NodeContent> ImportFile(const std::string& path);
/// The same for a file of version 6.0 with this body. Throws when there is no node.
std::unique_ptr<host::NodeContent> ImportScene(const std::string& body);

std::string Model(TextView name, TextView body = "");
/// A model with a null as its primitive.
std::string Null(TextView name, TextView body = "");
/// Each vector is three numbers. `curves` stand inside the template.
std::string Transform(TextView position, TextView rotation = "0 0 0", TextView curves = "");
/// A mesh of the corners (0, 0, 0), (1, 0, 0) and (0, 1, 0), with more lists in its shape and these lists of faces.
std::string Mesh(TextView name, TextView lists = "", TextView faces = "");
/// `weights` are the count and then the pairs of vertex and percentage.
std::string Envelope(TextView enveloped, TextView deformer, TextView weights = "0");

/// Such as "top(arm:bone(hand) skin:mesh)".
std::string Outline(const host::NodeContent& node);

inline const host::MeshContent& AsMesh(const host::NodeContent& node) {
    return dynamic_cast<const host::MeshContent&>(node);
}

/// Throws when the name is absent.
template <typename T>
const T& Named(const host::Dictionary<T>& dictionary, std::string_view name) {
    if (const T* value = dictionary.Find(name)) return *value;
    throw std::out_of_range(Join("nothing is named ", name));
}

template <typename T>
std::vector<std::string> KeysOf(const host::Dictionary<T>& dictionary) {
    std::vector<std::string> keys;
    for (const auto& entry : dictionary) keys.push_back(entry.first);
    return keys;
}

}  // namespace lanthorn::test
