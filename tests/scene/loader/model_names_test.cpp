// The names that a load finds its models by.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "lanthorn/scene/loader/load_context.h"
#include "lanthorn/scene/model/model.h"
#include "scene/test_scene.h"

namespace lanthorn {
namespace {

using test::TestScene;

TEST(ModelNames, TheFirstModelOfANameKeepsItWhileItLivesAndAQualifiedNameGoesFirst) {
    TestScene scene(6, 0);
    CSLModel* const first = scene.Root()->AddModel();
    CSLModel* const second = scene.Root()->AddModel();
    CSLModel* const gone = scene.Root()->AddModel();
    ModelNames names;
    // Each model is added under a qualified and a plain name. "box" is the plain name of the first
    // model and the qualified name of the second, and the qualified one wins although it was added
    // later.
    names.Add("arm.box", "box", first);
    names.Add("box", "box", second);
    names.Add("lamp", "lamp", gone);
    names.Add(nullptr, "", second);
    EXPECT_EQ(names.Find("arm.box"), first);
    EXPECT_EQ(names.Find("box"), second);
    EXPECT_EQ(names.Find(""), second);
    EXPECT_EQ(names.Find("arm"), nullptr);
    EXPECT_EQ(names.Find(nullptr), nullptr);

    std::unique_ptr<CSLModel> removed;
    ASSERT_EQ(scene.Root()->RemoveChild(gone, removed), kOk);
    // Destroys the model, after which its entry reads as null and the name may be given to
    // another.
    removed.reset();
    EXPECT_EQ(names.Find("lamp"), nullptr);
    names.Add("lamp", nullptr, first);
    EXPECT_EQ(names.Find("lamp"), first);
}

TEST(ModelNames, FindEveryNameAfterTheTableGrowsPastWhatWasReserved) {
    TestScene scene(6, 0);
    CSLModel* const models[] = {scene.Root()->AddModel(), scene.Root()->AddModel()};
    ModelNames names;
    names.Reserve(10);
    constexpr int kCount = 3000;
    // Every plain name is shared by 30 entries. Lengths repeat every 100 steps, an even number, so
    // entries 1, 101 and 201 all belong to models[1], and the parity of the length tells which
    // model to expect.
    for (int i = 0; i < kCount; ++i) names.Add("m" + std::to_string(i), std::string(i % 100, 'x'), models[i % 2]);
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(names.Find("m" + std::to_string(i)), models[i % 2]) << i;
    for (int length = 1; length < 100; ++length) EXPECT_EQ(names.Find(std::string(length, 'x')), models[length % 2]);
    EXPECT_EQ(names.Find("m3000"), nullptr);
}

}  // namespace
}  // namespace lanthorn
