#include "lanthorn/collada/geometry/source_users.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "collada/geometry/test_geometry.h"
#include "lanthorn/collada/document/elements.h"

namespace lanthorn::test {
namespace {

struct List : CSLTemplate {
    using CSLTemplate::CSLTemplate;
    ETemplateType Type() const override { return ETemplateType::kCustomPSet; }
};

class SourceUsersTest : public testing::Test {
protected:
    /// A list on that source that counts for as long as it lives.
    List& AddList(const CCOLLADATemplate* source) {
        auto& list =
            *m_lists.emplace_back(std::make_unique<List>(&m_scene, nullptr, const_cast<CCOLLADATemplate*>(source)));
        m_users.Add(list);
        return list;
    }

    /// No node shows the geometry, so the scene makes no lists of its own.
    TestDocument m_scene{MeshDocument(Square(), "")};
    const std::vector<CCOLLADATemplate*> m_sources = m_scene.DocumentRoot()->Descendants("source");
    SourceUsers m_users{m_scene};
    std::vector<std::unique_ptr<List>> m_lists;
};

TEST_F(SourceUsersTest, ListsAddedRemovedOrLeftWithoutTheirSourceBetweenLookupsAreCounted) {
    ASSERT_EQ(m_sources.size(), 3u);
    EXPECT_FALSE(m_users.IsShown(nullptr));
    // Added against the order of the document, then in it, with a lookup between.
    List& last = AddList(m_sources[2]);
    List& first = AddList(m_sources[0]);
    EXPECT_TRUE(m_users.IsShown(m_sources[2]));
    EXPECT_FALSE(m_users.IsShown(m_sources[2], &last));
    EXPECT_FALSE(m_users.IsShown(m_sources[1]));

    List& middle = AddList(m_sources[1]);
    List& second = AddList(m_sources[0]);
    for (const CCOLLADATemplate* source : m_sources) EXPECT_TRUE(m_users.IsShown(source));
    EXPECT_TRUE(m_users.IsShown(m_sources[0], &first));
    EXPECT_TRUE(m_users.IsShown(m_sources[0], &second));
    EXPECT_FALSE(m_users.IsShown(m_sources[1], &middle));

    std::erase_if(m_lists, [&](const auto& list) { return list.get() == &second; });
    EXPECT_FALSE(m_users.IsShown(m_sources[0], &first));
    AddList(m_sources[2]);
    EXPECT_TRUE(m_users.IsShown(m_sources[2], &last));

    // A list whose source has gone stands on none, not even on one made in its place.
    m_sources[1]->GetParent()->GetChildren().Remove(m_sources[1]);
    EXPECT_EQ(middle.Template(), nullptr);
    CCOLLADATemplate* mesh = m_scene.DocumentRoot()->Descendants("mesh").front();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(m_users.IsShown(mesh->AddChild("source")));
    EXPECT_TRUE(m_users.IsShown(m_sources[0]));
    EXPECT_TRUE(m_users.IsShown(m_sources[2], &last));
}

}  // namespace
}  // namespace lanthorn::test
