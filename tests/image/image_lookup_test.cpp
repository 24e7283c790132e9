/*
 * Checks how an image name leads to a loaded map: the search paths yield a file, and the
 * registered drivers are tried on it in order. Drivers and search paths are global to the process,
 * so the fixture clears both after each test and a new test starts with neither.
 */
#include <gmock/gmock.h>

#include "lanthorn/base/status.h"
#include "lanthorn/image/pic_file_driver.h"
#include "lanthorn/image/pix_map.h"
#include "lanthorn/image/search_paths.h"
#include "support/files.h"
#include "support/pic_file.h"

namespace lanthorn {
namespace {

using testing::ElementsAre;

/// Claims every file and reads none.
class FailingDriver : public CDYBCPixMapDriver {
    bool IsSupported(TextView) const override { return true; }
    int Load(TextView, CDYBCPixMap&) override { return kFailed; }
};

class ImageLookup : public testing::Test {
protected:
    ~ImageLookup() override {
        DYPixMapUnregisterDrivers();
        m_paths.Clear();
    }

    // Takes the search method as a member pointer, so one helper serves files and directories. It
    // strips the scratch folder from the results to make them comparable.
    std::vector<std::string> Find(decltype(&CDYILSearchPaths::FindFiles) find, const char* pattern) const {
        std::vector<CDYBCString> found;
        EXPECT_EQ((m_paths.*find)(pattern, found), kOk);
        std::vector<std::string> relative;
        for (const CDYBCString& path : found) relative.emplace_back(path.View().WithoutPrefix(m_folder.Path("")));
        return relative;
    }

    const test::ScratchFolder m_folder;
    // One row of five pixels: the code 0x84 repeats the next byte 0x84 - 127 = 5 times.
    const std::string m_image = test::PicFile(5, 1, {0, 8, 2, 0x80}, {0x84, 7});
    CDYILSearchPaths& m_paths = DYGetImageSearchPaths();
    CDYBCPixMap m_map;
};

TEST_F(ImageLookup, TriesTheRegisteredDriversInTurn) {
    const std::string path = m_folder.Write("a.pic", m_image);
    EXPECT_EQ(DYPixMapLoad(path, m_map, false), kNoImageDriver);
    // With no driver registered, a missing file still has a status of its own.
    EXPECT_EQ(DYPixMapLoad(m_folder.Path("missing.pic"), m_map, false), kCannotReadFile);

    DYPixMapRegisterDriver(std::make_unique<FailingDriver>());
    DYPixMapRegisterDriver(std::make_unique<CDYILPICFileDriver>());
    // The first driver claims the file and fails, and the second is then tried. The last argument
    // asks for scaling, which takes the width from 5 to 4; the load from memory below keeps 5.
    EXPECT_EQ(DYPixMapLoad(path, m_map, true), kOk);
    EXPECT_EQ(m_map.GetWidth(), 4);
    EXPECT_EQ(DYPixMapLoadMemory("a.tga", m_image.data(), m_image.size(), m_map), kNoImageDriver);
    EXPECT_EQ(DYPixMapLoadMemory("a.pic", m_image.data(), m_image.size(), m_map), kOk);
    EXPECT_EQ(m_map.GetWidth(), 5);

    m_paths.AddPath(m_folder.Path(""));
    EXPECT_EQ(DYPixMapLoad("a.pic", m_map, false), kOk);
    DYPixMapUnregisterDrivers();
    EXPECT_EQ(DYPixMapLoad("a.pic", m_map, false), kNoImageDriver);
}

TEST_F(ImageLookup, FindsAFileInTheFirstDirectoryThatEndsWithASeparator) {
    for (const char* name : {"a/wood.pic", "b/wood.pic/inside", "c/wood.pic", "d/wood.pic"}) m_folder.Write(name, "");
    CDYBCString found;
    m_paths.AddPath(m_folder.Path("a"));
    // The directory is put before the name as it stands, so "a" without a separator does not lead
    // to a/wood.pic.
    EXPECT_EQ(m_paths.FindFile("wood.pic", found), kCannotReadFile);

    for (const char* directory : {"b/", "c\\", "d/"}) m_paths.AddPath(m_folder.Path(directory));
    // In b/ the name belongs to a directory and is passed over, so c wins before d. Its backslash
    // comes back as a slash.
    EXPECT_EQ(m_paths.FindFile("wood.pic", found), kOk);
    EXPECT_EQ(found.View(), m_folder.Path("c/wood.pic"));
    EXPECT_EQ(m_paths.FindFile(std::string(5000, 'x'), found), kCannotReadFile);
}

TEST_F(ImageLookup, ListsWhatMatchesAPattern) {
    for (const char* name : {"z/b/x.pic", "z/a/x.pic", "z/[1].PIC", "z/notes", "y/c.pic"}) m_folder.Write(name, "");
    // Unlike FindFile, the pattern search accepts directories without a final separator. The
    // missing one is skipped.
    for (const char* directory : {"z", "missing", "y"}) m_paths.AddPath(m_folder.Path(directory));

    // Case is ignored, brackets are plain characters, and a backslash in the pattern separates
    // folders. Results follow the order of the search paths, not the alphabet.
    EXPECT_THAT(Find(&CDYILSearchPaths::FindFiles, "*.pic"), ElementsAre("z/[1].PIC", "y/c.pic"));
    EXPECT_THAT(Find(&CDYILSearchPaths::FindFiles, "[?].*"), ElementsAre("z/[1].PIC"));
    EXPECT_THAT(Find(&CDYILSearchPaths::FindFiles, "a\\*"), ElementsAre("z/a/x.pic"));
    // The pattern "*.*" also matches names without a dot.
    EXPECT_THAT(Find(&CDYILSearchPaths::FindDirectories, "*.*"), ElementsAre("z/a", "z/b"));
}

}  // namespace
}  // namespace lanthorn
