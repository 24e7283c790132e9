/*
 * Exercises DYFile and its handle DYFilePtr on real files in a scratch folder: exact bytes,
 * stepping back, missing streams and closing. Each test gets a fresh file of four bytes.
 */
#include "lanthorn/base/file.h"

#include <gtest/gtest.h>

#include "support/files.h"

namespace lanthorn {
namespace {

class File : public testing::Test {
protected:
    // Must be declared before the path, whose initializer writes into this folder.
    test::ScratchFolder m_folder;
    std::string m_path = m_folder.Write("file", "a\r\n\xff");
};

TEST_F(File, WritingTruncatesAndTheDestructorCloses) {
    {
        DYFilePtr file(m_path, EOpenMode::kWriteBinary);
        // The text is written as it stands, not taken as a format, so the two characters count as
        // 2.
        EXPECT_EQ(file->printf("%d"), 2);
        EXPECT_EQ(file.write("xy", 1, 1), 1u);
    }
    EXPECT_EQ(test::ReadFile(m_path), "%dx");
}

TEST_F(File, ReadsBytesUnchangedAndStepsBack) {
    DYFile file(m_path, EOpenMode::kReadBinary);
    // At the start there is no byte to step back over.
    EXPECT_EQ(file.StepBack('?'), EOF);
    char line[3];
    ASSERT_EQ(file.read(line, 3, 1), 1u);
    EXPECT_EQ(std::string(line, 3), "a\r\n");
    // The byte comes back as 255, which keeps it distinct from EOF.
    EXPECT_EQ(file.StepBack(file.ReadByte()), 0xff);
    EXPECT_EQ(file.tell(), 3);
    // The pushed character need not match the file; it is read once, then the real byte follows.
    EXPECT_EQ(file.dyungetc('z'), 'z');
    EXPECT_EQ(file.fgetc(), 'z');
    EXPECT_EQ(file.fgetc(), 0xff);
    EXPECT_FALSE(file.eof());
    EXPECT_EQ(file.ReadByte(), EOF);
    EXPECT_TRUE(file.eof());
    EXPECT_FALSE(file.error());
}

// A file that failed to open is an object without a stream, while the other handle has no object
// at all. Both must answer alike.
TEST_F(File, WithoutAStreamEveryOperationFails) {
    DYFilePtr missing(m_folder.Path("absent"), EOpenMode::kReadBinary);
    ASSERT_NE(missing.Get(), nullptr);
    EXPECT_TRUE(missing->error());
    EXPECT_NE(missing->seek(0, SEEK_SET), 0);
    EXPECT_EQ(missing->printf("x"), -1);

    DYFilePtr empty(nullptr);
    EXPECT_EQ(empty.Get(), nullptr);
    for (DYFilePtr file : {missing, empty}) {
        EXPECT_EQ(static_cast<std::FILE*>(file), nullptr);
        EXPECT_EQ(file.fgetc(), EOF);
        EXPECT_EQ(file.write("x", 1, 1), 0u);
        EXPECT_TRUE(file.eof());
        EXPECT_NE(file.Close(), 0);
    }
}

TEST_F(File, ABorrowedStreamIsClosedOnlyOnRequestAndOnlyOnce) {
    std::FILE* stream = std::fopen(m_path.c_str(), "rb");
    // The temporary handle ends here without closing the stream, so the next read continues at the
    // second byte.
    EXPECT_EQ(DYFilePtr(stream).fgetc(), 'a');

    DYFilePtr first(stream);
    DYFilePtr second = first;
    EXPECT_EQ(second.fgetc(), '\r');
    EXPECT_EQ(first.Close(), 0);
    EXPECT_NE(second.Close(), 0);
}

// The device accepts no data, but the text fits in the buffer, so the failure appears only when
// closing flushes it.
TEST_F(File, CloseReportsBytesThatCouldNotBeWritten) {
    DYFilePtr file("/dev/full", EOpenMode::kWriteText);
    ASSERT_EQ(file->printf("buffered"), 8);
    EXPECT_NE(file.Close(), 0);
}

}  // namespace
}  // namespace lanthorn
