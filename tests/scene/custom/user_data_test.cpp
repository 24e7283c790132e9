/*
 * Carries raw bytes through scene files, as single blobs and as the records of user data lists. In
 * a dotQEL file a blob is a count followed by its bytes, whatever its name. On a COLLADA node, a
 * blob whose name starts with ColladaForeignProfile_ holds the text of a technique element
 * instead, and synchronizing it puts that element into the node.
 */
#include "lanthorn/scene/custom/user_data.h"

#include <gmock/gmock.h>

#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/scene/geometry/cluster.h"
#include "scene/test_scene.h"

namespace lanthorn {
namespace {

using test::Squeezed;
using test::TestScene;
using testing::ElementsAre;
using testing::HasSubstr;

CSLUserDataBlob& AddBlob(CSLTemplate& owner, TextView name, std::string_view bytes) {
    CSLUserDataBlob& blob = *owner.AddUserDataBlob();
    blob.SetName(name);
    for (const char byte : bytes) blob.GetDataProxy().Add(static_cast<std::uint8_t>(byte));
    return blob;
}

// Gives the text of a technique element that has one empty child named `content`, so a test can
// tell techniques apart by the child's type name.
std::string FlatTechnique(TextView profile, TextView content) {
    CCOLLADATemplate technique("technique");
    technique.SetAttribute("profile", profile);
    technique.AddChild(content);
    CDYBCString flat;
    technique.ToString(flat);
    return std::string(flat.View());
}

TEST(UserDataBlob, TravelsThroughADotQELFileWhateverItsName) {
    TestScene scene(5, 0, "DY_Model MDL-m { QEL_UserDataBlob old { 2 7 200 } } QEL_UserDataBlob stray { 0 }");
    AddBlob(scene.Model("m"), "ColladaForeignProfile_X", "abc");
    // The prefix has no effect here: "abc" is written as the count 3 and the byte values 97, 98
    // and 99.
    EXPECT_THAT(Squeezed(scene.Written()), HasSubstr("QEL_UserDataBlob ColladaForeignProfile_X { 3, 97,98,99, }"));

    const TestScene reread(scene.Written(EFileFormat::kBinary));
    const auto blobs = reread.Model("m").GetUserDataBlobList();
    ASSERT_EQ(blobs.size(), 2u);
    EXPECT_THAT(std::vector(blobs[0]->GetData(), blobs[0]->GetData() + blobs[0]->GetDataSize()), ElementsAre(7, 200));
}

// The first synchronize removes the technique that the node already had for profile X. Two blobs
// of the same profile do not displace each other. "notes" lacks the prefix, so its technique never
// reaches the node.
TEST(UserDataBlob, ReplacesTheTechniqueOfItsProfile) {
    TestScene scene(6, 0);
    CCOLLADATemplate node("node");
    CCOLLADATemplate* stale = node.AddChild("extra")->AddChild("technique");
    stale->SetAttribute("profile", "X");
    stale->AddChild("stale");
    CSLModel owner(&scene, nullptr, &node);
    // A zero byte at the end of the text is accepted.
    AddBlob(owner, "ColladaForeignProfile_X", FlatTechnique("X", "first") + '\0');
    AddBlob(owner, "ColladaForeignProfile_X", FlatTechnique("X", "second"));
    AddBlob(owner, "ColladaForeignProfile_Y", FlatTechnique("Y", "third"));
    AddBlob(owner, "notes", FlatTechnique("Z", "never"));

    // The second pass must replace what the first one wrote, not add to it.
    for (int write = 0; write < 2; ++write) {
        for (CSLUserDataBlob* blob : owner.GetUserDataBlobList()) EXPECT_EQ(blob->Synchronize(), kOk);
    }
    std::vector<std::string> contents;
    for (const CCOLLADATemplate* technique : node.Descendants("technique")) {
        for (const CCOLLADATemplate* child : technique->Children()) contents.emplace_back(child->TypeName());
    }
    EXPECT_THAT(contents, ElementsAre("first", "second", "third"));

    // Empty bytes, an element that is cut off, and the profile QEL are each refused with kFailed.
    for (const std::string& bytes : {std::string(), std::string("<technique"), FlatTechnique("QEL", "own")}) {
        EXPECT_EQ(AddBlob(owner, "ColladaForeignProfile_Bad", bytes).Synchronize(), kFailed) << bytes;
    }
}

// The list claims 7 records but holds one, and the written count is taken from the records
// themselves. In "gone", the numbers 1 and 2 announce one byte, 9, and two sub-elements, 5 and 6.
TEST(UserDataList, CountsRecordsBytesAndSubElementsApart) {
    TestScene scene(3, 60, R"(DY_Model MDL-m { DY_Cluster c { "m" "AVERAGE" "" 0
        QEL_UserDataList { 7 1 QEL_UserData gone { 1 2  9  5 6 } } } })");
    CSLUserDataList& list = *scene.Model("m").GetClusterList()[0]->GetUserDataLists()[0];
    EXPECT_EQ(list.FindUserData("gone")->GetSubElements()[1], 6);
    CSLUserData& record = *list.AddUserData();
    record.SetName("kept");
    record.GetDataProxy().Resize(3);
    record.GetSubElementProxy().Add(41);
    EXPECT_EQ(list.RemoveUserData(list.FindUserData("gone")), kOk);
    EXPECT_EQ(list.RemoveUserData(list.FindUserData("gone")), kBadArgument);

    // Three zero bytes come from the resize, followed by the one sub-element, 41.
    EXPECT_THAT(Squeezed(scene.Written()),
                HasSubstr("QEL_UserDataList { 1, 1, QEL_UserData kept { 3, 1, 0, 0, 0, 41, } }"));
}

}  // namespace
}  // namespace lanthorn
