/*
 * Keeps a constant table of template definitions, each with a type name, a range of versions, its
 * parameters and its read and write callbacks, and builds from it the schema of one file version.
 * `CreateSchemaTemplates` picks the rows whose range holds the version and splits their
 * blank-separated name lists into typed parameters, in table order. The build runs the same
 * splitting over the whole table, so a malformed or repeated name stops compilation. The two
 * queries at the end work on write callbacks alone: one compares a template's callback with two
 * known writers, the other searches the table's writer column.
 */
#include "lanthorn/fileio/schema/schema.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "lanthorn/fileio/bodies/counted_lists.h"
#include "lanthorn/fileio/bodies/custom_param_info.h"
#include "lanthorn/fileio/bodies/indexed_geometry.h"
#include "lanthorn/fileio/bodies/legacy_geometry.h"
#include "lanthorn/fileio/bodies/named_values.h"
#include "lanthorn/fileio/bodies/optional_values.h"
#include "lanthorn/fileio/bodies/splines.h"

namespace lanthorn {
namespace {

using enum EVariantType;

/// Versions are written as 100 * major + minor.
constexpr int kVersions[] = {300, 350, 360, 500, 600};

// Both ends are inclusive and use the form of `kVersions`, so {350, 360} covers major 3 with minor
// 50 and with minor 60.
struct VersionRange {
    int first;
    int last;
};

// Reaches to the last entry of `kVersions`, so a version appended there is at once covered by each
// row that uses `From` or `kAlways`. The list has to stay in ascending order, because its first
// and last entries serve as the bounds of these ranges.
constexpr VersionRange From(int first) {
    return {first, kVersions[std::size(kVersions) - 1]};
}
// Starts at the oldest version, so `UpTo(300)` holds for 300 alone.
constexpr VersionRange UpTo(int last) {
    return {kVersions[0], last};
}
// Follows both ends of `kVersions`, so it needs no edit when a version is added.
constexpr VersionRange kAlways = From(kVersions[0]);

/// Consecutive parameters of one type. Blanks separate their names.
struct ParameterRun {
    // The defaults matter: a definition with fewer than eight runs leaves the other slots of its
    // array as they stand here, and with empty names those slots add no parameters. A ninth run
    // would not compile.
    EVariantType type = kBool;
    // A view that owns nothing, so it has to point at text that outlives the table, as the string
    // literals below do.
    std::string_view names = {};
    // Applies to each name of the run. Names of one type that differ in it need separate runs, as
    // in DY_Material, where the emissive colours have 0 and the specular ones before them have
    // `kColor`.
    int secondType = 0;
};
using Parameters = std::array<ParameterRun, 8>;

/// Second type words. The file layer only passes them on.
constexpr int kColor = 4;
constexpr int kSetting = 6;
constexpr int kMeasure = 7;

constexpr ParameterRun Bools(std::string_view names) {
    return {kBool, names};
}
constexpr ParameterRun Ints(std::string_view names, int secondType = 0) {
    return {kInt, names, secondType};
}
constexpr ParameterRun Floats(std::string_view names, int secondType = 0) {
    return {kFloat, names, secondType};
}
constexpr ParameterRun Strings(std::string_view names) {
    return {kString, names};
}
// Serves the types that have no helper of their own, such as the arrays, `kDouble` and `kULong`.
// The second type stays 0.
constexpr ParameterRun Typed(EVariantType type, std::string_view names) {
    return {type, names};
}

// A row of the table. Parameters are bound by position in the runs, so their order is the order in
// the template.
struct Definition {
    std::string_view typeName;
    VersionRange versions;
    Parameters parameters = {};
    // A row that names no callbacks gets the generic pair. The reader can be replaced alone, as in
    // DY_Light, which then still writes with the generic writer. A row that needs its own writer
    // has to name a reader first, since the fields are filled in order.
    TemplateReader reader = ReadTemplateGeneric;
    TemplateWriter writer = WriteTemplateGeneric;
};

// Shared by the two rows of DY_Fog. They differ only in their versions and their place: from 360
// the template stands before DY_FCurve, up to 350 after it.
constexpr Parameters kFog = {Ints("type interpolation"), Floats("colorR colorG colorB near far")};
// These names begin with digits, which the name check below allows.
constexpr Parameters kFrameMatrix = {Floats("11 12 13 14 21 22 23 24 31 32 33 34 41 42 43 44")};
// This list and the next two each serve one row for version 300 and one for 350 to 360. The
// parameters are the same there; what changes between the rows is the reader and the writer, so an
// edit here affects both pairs of callbacks.
constexpr Parameters kShape = {Ints("nbShapeArrays"), Strings("type")};
constexpr Parameters kPolygonList = {Ints("nbPolygons"), Strings("information material"), Ints("nbVertices")};
constexpr Parameters kTriangleList = {Ints("nbTriangles"), Strings("information material")};
// QEL_Shader and QEL_FxOperator share this list and also the same reader and writer, so a change
// to it has to suit both templates.
constexpr Parameters kShader = {Strings("ProgID"), Ints("OutputType nbParams nbConnections")};
// Used by QEL_ActionClip in all versions and by QEL_ActionClipContainer from 600 on.
constexpr Parameters kActionClip = {
    Floats("startTime duration"), Strings("actionSrc"), Bools("active"), Floats("weight"),
    Bools("fillaction"),          Ints("fillpriority")};
// A single run, not a whole list, so that the vertex, triangle, polygon and triangle strip lists
// of version 500 and later can put it before their own parameters.
constexpr ParameterRun kAttributes = Typed(kStringArray, "Attributes");

// clang-format off
/// The order of the rows is the order of every version's schema.
constexpr Definition kDefinitions[] = {
    {"DY_Ambience", kAlways, {Floats("red green blue")}},
    {"DY_Angle", kAlways, {Ints("type")}},
    {"DY_Camera", kAlways, {Floats("posx posy posz intx inty intz roll fieldOfView nearPlane farPlane")}},
    {"DY_Cluster", kAlways,
        {Strings("objectName animMode clusterCenter"), Ints("nbSubElems"), Typed(kIntArray, "subElems")},
        ReadTemplate_DY_Cluster, WriteTemplate_DY_Cluster},
    {"DY_Constraint", kAlways,
        {Strings("objectName constraintType"), Ints("nbConstrainingObjects"),
         Typed(kStringArray, "constrainingObjectName")},
        ReadTemplate_DY_Constraint, WriteTemplate_DY_Constraint},
    {"DY_CoordinateSystem", kAlways, {Ints("handRotation uAxis vAxis xAxis yAxis zAxis")}},
    {"QEL_CurveList", kAlways},
    {"DY_Envelope", kAlways, {Strings("envelope reference"), Ints("nVertices"), Typed(kFloatArray, "vertexWeights")},
        ReadTemplate_DY_Envelope, WriteTemplate_DY_Envelope},
    {"DY_EnvelopeList", kAlways, {Ints("nEnvelopes")}},
    {"DY_FileInfo", kAlways, {Strings("projectName userName savedDateTime originator")},
        ReadTemplate_DY_FileInfo, WriteTemplate_DY_FileInfo},
    {"DY_Fog", From(360), kFog},
    {"DY_FCurve", kAlways,
        {Strings("objectName Fcurve Interpolation"), Ints("nbFcurves nbKeyValues nbKeys"),
         Typed(kFloatArray, "keyValues")},
        ReadTemplate_DY_FCurve, WriteTemplate_DY_FCurve},
    {"DY_Fog", UpTo(350), kFog},
    {"DY_FrameBasePoseMatrix", kAlways, kFrameMatrix},
    {"FrameTransformMatrix", kAlways, kFrameMatrix},
    {"DY_GlobalMaterial", kAlways, {Strings("reference propagation")}},
    {"DY_IK_Effector", kAlways, {Ints("rotationFlag")}},
    {"DY_IK_Joint", kAlways,
        {Strings("solverType"), Floats("length rotx roty rotz"), Bools("rotlimitActive"),
         Floats("rotxmin rotymin rotzmin rotxmax rotymax rotzmax"), Bools("pseudoRoot stiffnessActive"),
         Floats("stiffness")}},
    {"DY_IK_Root", kAlways, {Ints("numberOfJoints"), Typed(kStringArray, "jointNames"), Strings("effectorName")},
        ReadTemplate_DY_IK_Root, WriteTemplate_DY_IK_Root},
    {"DY_ImageClip", kAlways,
        {Strings("textureReference"), Ints("nbImages"), Floats("startFrame endFrame frameRate"), Strings("loop"),
         Typed(kStringArray, "images")},
        ReadTemplate_DY_ImageClip, WriteTemplate_DY_ImageClip},
    {"DY_Instance", kAlways, {Strings("master")}},
    {"DY_Light", kAlways,
        {Ints("type"), Floats("red green blue", kColor),
         Floats("posx posy posz intx inty intz coneAngle spreadAngle", kMeasure)},
        ReadTemplate_DY_Light},
    {"QEL_Material", From(350), {Ints("nbConnections")}, ReadTemplate_QEL_Material, WriteTemplate_QEL_Material},
    {"DY_Material", kAlways,
        {Floats("faceColorR faceColorG faceColorB transparency", kColor), Floats("power", kMeasure),
         Floats("specularColorR specularColorG specularColorB", kColor),
         Floats("emissiveColorR emissiveColorG emissiveColorB"), Ints("shadingModel", kSetting),
         Floats("ambientColorR ambientColorG ambientColorB", kColor)}},
    {"DY_MaterialLibrary", kAlways, {Ints("nbMaterials")}},
    {"DY_Mesh", UpTo(360)},
    {"DY_Model", kAlways},
    {"Frame", kAlways},
    {"DY_Null", kAlways},
    {"DY_NurbsSurface", kAlways,
        {Ints("uDegree vDegree"), Bools("uClosed vClosed"), Ints("paramType nbUKnots nbVKnots"),
         Typed(kDoubleArray, "uKnots vKnots"), Ints("nbControlPoints nbUControlPoints nbVControlPoints"),
         Typed(kFloatArray, "controlPoints")},
        ReadTemplate_DY_NurbsSurface, WriteTemplate_DY_NurbsSurface},
    {"DY_NurbsCurve", kAlways,
        {Ints("Degree"), Bools("Closed"), Ints("paramType nbKnots"), Typed(kDoubleArray, "Knots"),
         Ints("nbControlPoints"), Typed(kFloatArray, "controlPoints")},
        ReadTemplate_DY_NurbsCurve, WriteTemplate_DY_NurbsCurve},
    {"DY_PatchSurface", kAlways,
        {Ints("uType vType"), Floats("uTension vTension"), Bools("uClosed vClosed"),
         Ints("nbTotalControlPoints nbUControlPoints nbVControlPoints"), Typed(kFloatArray, "controlPoints")},
        ReadTemplate_DY_PatchSurface, WriteTemplate_DY_PatchSurface},
    {"DY_PolygonList", UpTo(300), kPolygonList, ReadTemplate_DY_PolygonList30, WriteTemplate_DY_PolygonList30},
    {"DY_PolygonList", {350, 360}, kPolygonList, ReadTemplate_DY_PolygonList35, WriteTemplate_DY_PolygonList35},
    {"DY_Scene", kAlways, {Strings("timing"), Floats("start end frameRate")},
        ReadTemplate_DY_Scene, WriteTemplate_DY_Scene},
    {"DY_Shape", UpTo(300), kShape, ReadTemplate_DY_Shape30, WriteTemplate_DY_Shape30},
    {"DY_Shape", {350, 360}, kShape, ReadTemplate_DY_Shape35, WriteTemplate_DY_Shape35},
    {"DY_ShapeAnimation", kAlways, {Strings("type"), Ints("nbShape")}},
    {"QEL_SurfaceMesh", kAlways},
    {"DY_Texture2D", kAlways,
        {Strings("imageName"), Ints("mappingType width height cropUMin cropUMax cropVMin cropVMax"), Bools("UVSwap"),
         Ints("URepeat VRepeat"), Bools("UAlternate VAlternate"),
         Floats("UScale VScale UOffset VOffset "
                "projectionMatrix11 projectionMatrix12 projectionMatrix13 projectionMatrix14 "
                "projectionMatrix21 projectionMatrix22 projectionMatrix23 projectionMatrix24 "
                "projectionMatrix31 projectionMatrix32 projectionMatrix33 projectionMatrix34 "
                "projectionMatrix41 projectionMatrix42 projectionMatrix43 projectionMatrix44"),
         Ints("blendingType"), Floats("blending ambient diffuse specular transparency reflectivity roughness")}},
    {"DY_Transform", kAlways, {Floats("scalX scalY scalZ rotX rotY rotZ transX transY transZ")}},
    {"DY_TriangleList", UpTo(300), kTriangleList, ReadTemplate_DY_TriangleList30, WriteTemplate_DY_TriangleList30},
    {"DY_TriangleList", {350, 360}, kTriangleList, ReadTemplate_DY_TriangleList35, WriteTemplate_DY_TriangleList35},
    {"DY_TriStrip", UpTo(300), {Ints("nbVertices")}, ReadTemplate_DY_TriStrip30, WriteTemplate_DY_TriStrip30},
    {"DY_TriStrip", {350, 360}, {Ints("nbVertices")}, ReadTemplate_DY_TriStrip35, WriteTemplate_DY_TriStrip35},
    {"DY_TriStripList", UpTo(360), {Ints("nbTriStrips"), Strings("information material")}},
    {"DY_VertexWeight", kAlways, {Ints("vertexIndex"), Floats("weight")}},
    {"DY_Visibility", kAlways, {Bools("visibility")}},
    {"QEL_CustomPSet", UpTo(360), {Strings("propagation")},
        ReadTemplate_QEL_CustomPSet30, WriteTemplate_QEL_CustomPSet30},
    {"QEL_CustomPSet", From(500), {Strings("propagation type")},
        ReadTemplate_QEL_CustomPSet50, WriteTemplate_QEL_CustomPSet50},
    {"QEL_StaticValues", kAlways, {Bools("active"), Strings("param"), Typed(kDouble, "value")}},
    {"QEL_Mixer", kAlways, {Bools("autoTransition active normalize quaternionMixing removeSpins maintainContinuity")}},
    {"QEL_Action", kAlways, {Floats("startTime endTime"), Ints("type")}},
    {"QEL_Track", kAlways, {Bools("ripple mute solo")}},
    {"QEL_ActionClip", kAlways, kActionClip},
    {"QEL_TimeControl", kAlways, {Floats("in out startOffset scale")}},
    {"QEL_Extrapolation", kAlways, {Strings("type"), Floats("value")}},

    {"QEL_Shader", From(350), kShader, ReadTemplate_QEL_Shader, WriteTemplate_QEL_Shader},
    {"QEL_ShaderInstanceData", From(350), {Strings("objectName"), Ints("nbParams")},
        ReadTemplate_QEL_ShaderInstanceData, WriteTemplate_QEL_ShaderInstanceData},

    {"QEL_ImageLibrary", From(360), {Ints("nbImages")}},
    {"QEL_NurbsProjection", From(360), {Ints("projectionType")}},
    {"QEL_NurbsTrim", From(360), {Bools("boundary"), Ints("projectionType")}},
    {"QEL_Image", From(360),
        {Strings("FileName"), Ints("SizeX SizeY NumChannels BitsPerPixel"),
         Floats("CropMinX CropMaxX CropMinY CropMaxY FrameRate"), Ints("NumberOfFrames FirstFrame LastFrame")}},
    {"QEL_ImageData", From(360), {Ints("NumEntries Compression"), Typed(kIntArray, "ImageData")},
        ReadTemplate_QEL_ImageData, WriteTemplate_QEL_ImageData},
    {"QEL_ImageFX", From(360),
        {Floats("Hue Gain Saturation Brightness Radius Amount"), Bools("BlurAlpha"), Ints("Type"),
         Floats("ScaleX ScaleY"), Bools("FlipHorizontal FlipVertical RGBA2GS To16Bits")}},
    {"DY_LightInfo", From(360),
        {Bools("FalloffActive"), Ints("FalloffMode"), Floats("Start End"), Bools("ShadowsActive"), Floats("Umbra"),
         Bools("LightAsEnergy"), Floats("Factor Intensity")}},
    {"QEL_MaterialInfo", From(360), {Ints("UWrap VWrap")}},
    {"QEL_CustomParamInfo", From(360), {Floats("MinValue MaxValue"), Typed(kULong, "Capabilities")},
        ReadTemplate_QEL_CustomParamInfo, WriteTemplate_QEL_CustomParamInfo},
    {"QEL_UserDataList", From(360), {Ints("nbEntries"), Bools("Endian")}},
    {"QEL_UserData", From(360),
        {Ints("DataSize NumEntities"), Typed(kUByteArray, "Data"), Typed(kIntArray, "subElems")},
        ReadTemplate_QEL_UserData, WriteTemplate_QEL_UserData},
    {"QEL_FxTree", From(360), {Ints("nbEntries")}},
    {"QEL_FxOperator", From(360), kShader, ReadTemplate_QEL_Shader, WriteTemplate_QEL_Shader},
    {"QEL_ClusterInfo", From(360), {Strings("ClusterType")}},

    {"QEL_Mesh", From(500)},
    {"QEL_Shape", From(500), {Strings("Type")}},
    {"QEL_ShapeAnimation", From(500), {Strings("Type"), Ints("nbShape")}},
    {"QEL_SubComponentAttributeList", From(500), {Strings("Semantic Type"), Ints("NbAttributes")},
        ReadTemplate_QEL_SubComponentAttributeList, WriteTemplate_QEL_SubComponentAttributeList},
    {"QEL_VertexList", From(500), {kAttributes, Ints("NbVertices")},
        ReadTemplate_QEL_VertexList, WriteTemplate_QEL_VertexList},
    {"QEL_TriangleList", From(500), {kAttributes, Strings("Material"), Ints("NbTriangles")},
        ReadTemplate_QEL_TriangleList, WriteTemplate_QEL_TriangleList},
    {"QEL_PolygonList", From(500), {kAttributes, Strings("Material"), Ints("NbPolynodes NbPolygons")},
        ReadTemplate_QEL_PolygonList, WriteTemplate_QEL_PolygonList},
    {"QEL_TriangleStripList", From(500), {kAttributes, Strings("Material"), Ints("NbPolynodes NbTriangleStrips")},
        ReadTemplate_QEL_TriangleStripList, WriteTemplate_QEL_TriangleStripList},
    {"QEL_UserDataBlob", From(500), {Ints("Size")}, ReadTemplate_QEL_UserDataBlob, WriteTemplate_QEL_UserDataBlob},
    {"QEL_Transform", From(500),
        {Floats("posx posy posz rotx roty rotz"), Strings("rotorder"), Floats("sclx scly sclz"), Bools("dyscaling"),
         Floats("sclorix scloriy scloriz "
                "pposx pposy pposz protx proty protz psclx pscly psclz "
                "pcposx pcposy pcposz pcrotx pcroty pcrotz pcsclx pcscly pcsclz "
                "nposx nposy nposz nrotx nroty nrotz nsclx nscly nsclz nsclorix nscloriy nscloriz")}},
    {"QEL_BasePose", From(500), {Floats("posx posy posz rotx roty rotz sclx scly sclz")}},
    {"QEL_Limit", From(500),
        {Strings("parameter"), Bools("minactive"), Floats("minlimit"), Bools("maxactive"), Floats("maxlimit")}},

    {"QEL_IK_ResolutionPlane", From(600),
        {Ints("resplane"), Floats("roll"), Bools("prefrotx_as_roll"), Floats("upx upy upz"), Bools("upvct_relroot"),
         Floats("prefx prefy prefz"), Bools("pref_relroot")}},
    {"QEL_Camera", From(600),
        {Ints("std"), Floats("aspect fov"), Ints("fovtype proj"), Floats("orthoheight interestdist near far"),
         Bools("projplane"), Floats("projplanewidth projplaneheight projplaneoffx projplaneoffy")}},
    {"QEL_Polymatricks", From(600)},
    {"QEL_Translate", From(600), {Floats("x y z")}},
    {"QEL_Rotate", From(600), {Floats("x y z angle")}},
    {"QEL_Scale", From(600), {Floats("x y z")}},
    {"QEL_Shear", From(600), {Floats("x1 y1 z1 x2 y2 z2 angle")}},
    {"QEL_Lookat", From(600), {Floats("px py pz ix iy iz ux uy uz")}},
    {"QEL_Matrix", From(600), {Floats("_00 _01 _02 _03 _10 _11 _12 _13 _20 _21 _22 _23 _30 _31 _32 _33")}},
    {"QEL_ShapeReference", From(600), {Strings("reference")}},
    {"QEL_ActionClipContainer", From(600), kActionClip},
};
// clang-format on

/// Calls `visit(name)` for each name of the run, in order.
template <typename Visit>
constexpr void ForEachName(const ParameterRun& run, Visit visit) {
    // For "x y z" this visits the pieces at 0, 2 and 4; `start` then becomes 6, past the length of
    // 5, and the loop ends. An empty run visits nothing.
    for (std::size_t start = 0; start < run.names.size();) {
        // After the last blank `find` returns `npos`, which `min` turns into the length, so the
        // last name runs to the end of the text.
        const std::size_t end = std::min(run.names.find(' ', start), run.names.size());
        visit(run.names.substr(start, end - start));
        start = end + 1;
    }
}

template <typename Visit>
constexpr void ForEachName(const Parameters& parameters, Visit visit) {
    // Goes through all eight slots. The ones left at their defaults have no names and so cause no
    // visits.
    for (const ParameterRun& run : parameters) ForEachName(run, visit);
}

// The names are split only when a schema is made, so a slip in a run would show first as a file that fails to read
// or binds a value to the wrong name. The build checks them instead: a name is letters, digits and underscores, one
// blank separates two names, and no definition has two parameters of one name.

constexpr bool IsNameCharacter(char character) {
    // Spelled out because `std::isalnum` depends on the locale and cannot be used in a constant
    // expression here.
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || character == '_';
}

// Looks at the text of a run before it is split. A leading or a doubled blank would make
// `ForEachName` visit an empty name. A trailing blank would be passed over without a trace, but is
// refused as well, so that each list has just one spelling.
constexpr bool HasWellFormedNames(const ParameterRun& run) {
    // A reference: GCC 12 refuses a copy of a member of a constant table in a constant expression.
    const std::string_view& names = run.names;
    // Has to come first: `front` and `back` are undefined for an empty view, and unfilled slots
    // are empty and valid.
    if (names.empty()) return true;
    if (names.front() == ' ' || names.back() == ' ' || names.find("  ") != std::string_view::npos) return false;
    // Only the blank splits names, so a comma or a tab would otherwise end up inside one.
    return std::ranges::all_of(names, [](char character) { return character == ' ' || IsNameCharacter(character); });
}

// Compares names across all runs of a definition, because they end up in one parameter list. The
// comparison is case-sensitive, so `x` and `X` would be two names.
constexpr bool HasDistinctNames(const Parameters& parameters) {
    bool distinct = true;
    ForEachName(parameters, [&](std::string_view name) {
        // The inner pass meets the name itself too, so 1 means that it is unique. With the runs "x
        // y" and "y", the name y is counted twice. The work grows with the square of the number of
        // names, but it is done only while compiling.
        int uses = 0;
        ForEachName(parameters, [&](std::string_view other) { uses += other == name ? 1 : 0; });
        distinct = distinct && uses == 1;
    });
    return distinct;
}

constexpr bool IsWellFormed(const Parameters& parameters) {
    // The spelling of every run is checked before names are compared, so the comparison works on
    // names that were cut in the right places.
    for (const ParameterRun& run : parameters) {
        if (!HasWellFormedNames(run)) return false;
    }
    return HasDistinctNames(parameters);
}

/// The index of the first row of `kDefinitions` whose names break a rule, or -1.
consteval int FirstMalformedDefinition() {
    // Rows count from 0 in table order, so a result of 2 would mean DY_Camera. Only the first bad
    // row is reported; another may show up once that one is corrected.
    for (std::size_t row = 0; row < std::size(kDefinitions); ++row) {
        if (!IsWellFormed(kDefinitions[row].parameters)) return static_cast<int>(row);
    }
    return -1;
}

// Covers names only. Version ranges, types and the match between a row and its callbacks are not
// checked by the build.
static_assert(FirstMalformedDefinition() == -1, "a row of the schema has a malformed or repeated parameter name");
// This and the following samples test the checker itself, so that loosening a rule by accident
// also stops the build. Here several runs pass, with a leading underscore, a leading digit and
// capitals.
static_assert(IsWellFormed({Floats("x y z"), Floats("_00 11"), Strings("Type")}));
// Blanks in the wrong place: doubled, trailing and leading.
static_assert(!IsWellFormed({Floats("x  y")}) && !IsWellFormed({Floats("x y ")}) && !IsWellFormed({Floats(" x")}));
// Characters that neither separate names nor belong in them.
static_assert(!IsWellFormed({Floats("x,y")}) && !IsWellFormed({Floats("x\ty")}) && !IsWellFormed({Ints("x-y")}));
// A repeated name, first across two runs and then within one.
static_assert(!IsWellFormed({Floats("x y"), Ints("y")}) && !IsWellFormed({Floats("x x")}));

// Gives each name a variant of its own that carries the run's type and second type. For
// `Floats("red green blue", kColor)` it adds three float parameters with the second type 4, in
// that order.
void AddParameters(CdotQELParams& params, const ParameterRun& run) {
    ForEachName(run, [&](std::string_view name) { params.Add(name, TinyVariant(run.type, run.secondType)); });
}

}  // namespace

// Only adds to the schema and does not empty it first. A version that is not in `kVersions` adds
// nothing and raises no error, so a caller can tell only from the schema itself.
void CreateSchemaTemplates(CdotQELTemplates& schema, int major, int minor) {
    // Widened before the multiplication, since 100 times a major of 21474837 or more would
    // overflow a 32-bit int.
    const std::int64_t version = std::int64_t{100} * major + minor;
    // The ranges alone would not keep out an unknown version: 400 lies within `kAlways` and
    // `From(360)` and would get a schema of its own.
    if (std::ranges::count(kVersions, version) == 0) return;

    for (const Definition& row : kDefinitions) {
        // Rows with the same type name have ranges that do not overlap, so a version gets one
        // definition per name: for 350, DY_Shape comes from the row {350, 360}. Nothing here or in
        // the build checks this, so it has to be kept when a row is split or its range is changed.
        if (version < row.versions.first || version > row.versions.last) continue;
        // The schema takes ownership of the new template, so the parameters are filled in
        // afterwards through the pointer that `Add` returns.
        auto* definition = schema.Add(std::make_unique<CdotQELTemplate>(row.typeName, row.reader, row.writer));
        for (const ParameterRun& run : row.parameters) AddParameters(definition->Params(), run);
    }
}

// Judges by the writer alone. DY_Light therefore counts as generic although it has its own reader,
// while a template with any other special writer does not.
bool HasGenericLayout(const CdotQELTemplate& definition) {
    // The scene's writer differs from the generic one only in leaving out a range that would not be read back.
    const TemplateWriter writer = definition.GetWriteCallback();
    return writer == WriteTemplateGeneric || writer == WriteTemplate_DY_Scene;
}

// Finds a writer named by any row, whatever its versions. `WriteTemplateGeneric` is found too,
// because rows without a writer of their own hold it by default, while a null pointer is not, as
// no row holds one.
bool IsDotQELWriter(TemplateWriter writer) {
    return std::ranges::find(kDefinitions, writer, &Definition::writer) != std::end(kDefinitions);
}

}  // namespace lanthorn
