/*
 * Loads, edits and writes the clusters of a model: vertex indices, weighting, a centre model, and
 * optional parts such as a shape, info, user data lists and parameter sets. The centre is stored
 * by name, so it is looked up after the load and written from the live object. A text with known
 * and unknown values drives the first tests, and the last one builds clusters in code for several
 * versions.
 */
#include "lanthorn/scene/geometry/cluster.h"

#include <gmock/gmock.h>

#include "scene/round_trip.h"

namespace lanthorn {
namespace {

using test::TestScene;
using test::WrittenValues;
using testing::ElementsAre;
using testing::HasSubstr;

// The centre "jaw" is a model that follows later, while "missing" does not exist at all. "stale"
// is a wrong name for the enclosing model, and "EDGE" is not a known cluster type, unlike
// "DY_EDGE".
constexpr std::string_view kFace = R"(
    DY_Model MDL-face { DY_Mesh { }
        DY_Cluster lips { "stale" "ADDITIVE" "jaw" 3 4 5 6
            DY_Shape SHP-weights { 1 "ORDERED" 1 "POSITION" 1 2 3 }
            QEL_ClusterInfo { "DY_EDGE" }
            QEL_UserDataList marks { 1 0 QEL_UserData { 1 1 255 4 } }
            QEL_CustomPSet pull { "NODE" 1 "amount" "Integer" 7 } }
        DY_Cluster brow { "face" "average" "missing" 0 QEL_ClusterInfo { "EDGE" } } }
    DY_Model MDL-jaw { })";

TEST(Cluster, ReadsItsPartsAndACentreThatComesLater) {
    TestScene scene(3, 60, kFace);
    const CSLCluster& lips = *scene.Model("face").GetClusterList()[0];

    // The model that encloses the cluster counts, not the name in the file, so "stale" is replaced
    // by "face" on writing.
    EXPECT_EQ(lips.GetReferencedModel(), &scene.Model("face"));
    EXPECT_EQ(lips.GetClusterCenter(), &scene.Model("jaw"));
    EXPECT_EQ(lips.GetWeightingType(), CSLCluster::EClusterWeightingType::kAdditive);
    EXPECT_THAT(lips.GetVertexIndices().Records(), ElementsAre(4, 5, 6));
    EXPECT_EQ(*lips.Shape()->GetVertexPositionListPtr(), CDYBCVector3D(1, 2, 3));
    EXPECT_EQ(static_cast<int>(lips.ClusterInfo()->GetClusterType()), 7);
    EXPECT_EQ(lips.FindUserDataList("marks")->GetUserDataCount(), 1);
    // A parameter of a cluster's set is reached from the primitive by a path of "cls", cluster,
    // set and parameter name.
    EXPECT_EQ(scene.Model("face").Primitive()->ParameterFromName("cls.lips.pull.amount")->GetFloatValue(), 7);
    EXPECT_EQ(static_cast<int>(scene.Model("face").GetClusterList()[1]->GetWeightingType()), 2);

    const std::string written = WrittenValues(scene);
    EXPECT_THAT(written, HasSubstr(R"(lips { "face" "ADDITIVE" "jaw" 3 4 5 6 DY_Shape SHP-weights {)"));
    // The lower-case weighting is understood and written back as it was. The centre that was not
    // found becomes an empty name, and the unknown type becomes "VERTEX".
    EXPECT_THAT(written, HasSubstr(R"(brow { "face" "average" "" 0 QEL_ClusterInfo { "VERTEX" } })"));
}

TEST(Cluster, LosesItsPartsAndItsCentreCleanly) {
    TestScene scene(3, 60, kFace);
    CSLCluster& lips = *scene.Model("face").GetClusterList()[0];

    // A cluster holds one shape at most, so a second one is refused while the loaded one is there.
    EXPECT_EQ(lips.AddShape(), nullptr);
    EXPECT_EQ(lips.RemoveShape(), kOk);
    EXPECT_EQ(lips.RemoveShape(), kNotFound);
    EXPECT_EQ(lips.RemoveUserDataList(1), kBadArgument);
    EXPECT_EQ(lips.RemoveUserDataList(0), kOk);
    // Deleting the model must also clear the pointer to it in the cluster, or the next write would
    // read the name of a destroyed object.
    scene.Root()->DeleteChild(&scene.Model("jaw"));

    EXPECT_EQ(lips.GetClusterCenter(), nullptr);
    EXPECT_THAT(WrittenValues(scene),
                HasSubstr(R"("ADDITIVE" "" 3 4 5 6 QEL_ClusterInfo { "DY_EDGE" } QEL_CustomPSet)"));
}

// Shapes come in two kinds, changing at 3.50, and a 6.0 cluster takes none. Info and user data
// lists start with 3.60.
TEST(Cluster, GetsOnlyThePartsThatItsVersionHas) {
    const struct {
        int major;
        int minor;
        std::optional<ETemplateType> shape;
        bool hasInfo;
    } cases[] = {
        {3, 0, ETemplateType::kShape, false},
        {3, 50, ETemplateType::kShape35, false},
        {3, 60, ETemplateType::kShape35, true},
        {6, 0, std::nullopt, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.major << "." << each.minor);
        TestScene scene(each.major, each.minor);
        CSLModel& model = *scene.Root()->AddModel();
        model.SetName("m");
        CSLCluster& cluster = *model.AddCluster();
        cluster.SetWeightingType(CSLCluster::EClusterWeightingType::kAverage);
        // A cluster may have its own model as its centre, and is then written with the same name
        // twice.
        cluster.SetClusterCenter(&model);
        cluster.GetVertexIndices().Add(8);

        const CSLBaseShape* shape = cluster.AddShape();
        EXPECT_EQ(shape ? std::optional(shape->Type()) : std::nullopt, each.shape);
        EXPECT_EQ(cluster.ClusterInfo() != nullptr, each.hasInfo);
        EXPECT_EQ(cluster.AddUserDataList() != nullptr, each.hasInfo);
        // Connecting a finished list follows the same version rule as adding one, so the version
        // cannot be bypassed that way.
        auto list = std::make_unique<CSLUserDataList>(&scene, &model, nullptr);
        EXPECT_EQ(cluster.ConnectUserDataList(std::move(list)) != nullptr, each.hasInfo);
        EXPECT_THAT(WrittenValues(scene), HasSubstr(R"(DY_Cluster { "m" "AVERAGE" "m" 1 8 )"));
    }
}

}  // namespace
}  // namespace lanthorn
