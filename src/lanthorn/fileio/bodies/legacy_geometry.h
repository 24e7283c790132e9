// The callbacks of the mesh templates of versions 3.0 to 3.60. The "35" forms, for 3.50 and 3.60, add numbered sets of
// texture coordinates.
#pragma once

#include <vector>

#include "lanthorn/fileio/templates/template.h"

namespace lanthorn {

inline constexpr std::string_view kPositionSemantic = "POSITION";
inline constexpr std::string_view kNormalSemantic = "NORMAL";
inline constexpr std::string_view kColorSemantic = "COLOR";
inline constexpr std::string_view kTextureSemantic = "TEX_COORD_UV";

inline constexpr const char* kPositionIndices = "positionIndices";
inline constexpr const char* kNormalIndices = "normalIndices";
inline constexpr const char* kColorIndices = "colorIndices";
inline constexpr const char* kTextureIndices = "textureCoordinatesIndices";

/// Where the parameters of one array of a shape lie: from its count to its floats.
struct ShapeGroup {
    int first;
    int floats;
    TextView semantic;
};

/// Goes by the layout, since the name of a set may spell a semantic. The last group may lack its floats.
std::vector<ShapeGroup> ShapeGroupsOf(const CdotQELTemplate& shape);

/// The index arrays that follow the position indices of a list, in this order.
struct OptionalIndices {
    bool hasNormals;
    bool hasColors;
    std::size_t textureSets;
};

OptionalIndices OptionalIndicesOf(TextView information, bool hasNumberedSets);

/// Each array of a shape becomes its count, its semantic, the name of its set if it is a numbered one, and its floats.
int ReadTemplate_DY_Shape30(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_DY_Shape30(CQELParser& parser, CdotQELTemplate& source, int indentation);
int ReadTemplate_DY_Shape35(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_DY_Shape35(CQELParser& parser, CdotQELTemplate& source, int indentation);

/// The lists hold position indices, then the index arrays that their "information" text names. The node counts of
/// polygons must add up to the number of vertices.
int ReadTemplate_DY_PolygonList30(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_DY_PolygonList30(CQELParser& parser, CdotQELTemplate& source, int indentation);
int ReadTemplate_DY_PolygonList35(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_DY_PolygonList35(CQELParser& parser, CdotQELTemplate& source, int indentation);

int ReadTemplate_DY_TriangleList30(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_DY_TriangleList30(CQELParser& parser, CdotQELTemplate& source, int indentation);
int ReadTemplate_DY_TriangleList35(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_DY_TriangleList35(CQELParser& parser, CdotQELTemplate& source, int indentation);

/// Room for over 60 texture sets. Every strip of a list pays for the list's information, in time and in arrays.
inline constexpr std::size_t kMaxStripInformationLength = 1024;

/// A strip goes by the information of its parent, and is not read without one. Under a longer information than the
/// limit, reading it is error 13 and writing it gives 45.
int ReadTemplate_DY_TriStrip30(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_DY_TriStrip30(CQELParser& parser, CdotQELTemplate& source, int indentation);
int ReadTemplate_DY_TriStrip35(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target);
int WriteTemplate_DY_TriStrip35(CQELParser& parser, CdotQELTemplate& source, int indentation);

}  // namespace lanthorn
