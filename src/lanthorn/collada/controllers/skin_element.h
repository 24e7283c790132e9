// The "skin" element of a controller, to and from plain values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lanthorn/base/matrix4x4.h"
#include "lanthorn/fileio/xml/collada_template.h"

namespace lanthorn {

class DocumentIndex;

struct SkinInfluence {
    int vertex;
    float percent;

    bool operator==(const SkinInfluence&) const = default;
};

/// Ordered by vertex, and without the weights that are 0.
using SkinInfluences = std::vector<SkinInfluence>;

struct SkinJoint {
    CDYBCMatrix4x4 inverseBind;
    SkinInfluences influences;

    bool operator==(const SkinJoint&) const = default;
};

/// What a skin says. Its matrices are for row vectors, like all in the toolkit; the document holds their transposes.
struct SkinData {
    CDYBCMatrix4x4 bindShape;
    int vertexCount = 0;
    std::vector<SkinJoint> joints;
    /// One for each joint: the ids of their nodes, or else the "sid"s.
    std::vector<std::string> jointNames;
    bool namesAreSIDs = false;
    /// Those of joint -1, which holds a vertex where the bind shape has it.
    SkinInfluences bindShapeInfluences;
};

/// For the last vertex so far, whose weight it replaces, or a later one. A weight that is not finite counts as 0.
void SetInfluence(SkinInfluences& influences, SkinInfluence influence);

/// The identity when the skin has none.
CDYBCMatrix4x4 ReadBindShape(const CCOLLADATemplate& skin);

struct SkinReading {
    /// Nothing when the skin lacks one of its elements, or is damaged.
    std::optional<SkinData> data;
    /// An array is too short for the counts, offsets or indexes that refer to it.
    bool isDamaged = false;
    /// How many numbers the document spends on the weights.
    std::size_t numberCount = 0;
};

SkinReading ReadSkin(const CCOLLADATemplate& skin, DocumentIndex& index);

/// Replaces all that the skin holds but its extras. Every vertex lists every joint. False, with nothing changed, when
/// that is more than an array can hold.
bool WriteSkin(CCOLLADATemplate& skin, TextView controllerID, const SkinData& data);

}  // namespace lanthorn
