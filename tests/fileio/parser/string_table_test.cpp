/*
 * Checks a string table's capacity, its lookup by text and by index, and its bytes when written
 * and read back.
 */
#include "lanthorn/fileio/parser/string_table.h"

#include <gtest/gtest.h>

#include "lanthorn/base/file.h"
#include "lanthorn/base/status.h"
#include "support/files.h"

namespace lanthorn::test {
namespace {

TEST(StringTable, HoldsAsManyTextsAsAllocatedAndStoresThemBehindTheirLengths) {
    CQELStringTable table;
    table.Add("too early");
    table.Allocate(2);
    for (const char* text : {"xy", "z", "too many"}) table.Add(text);
    EXPECT_EQ(table.Find("z"), 1);
    EXPECT_EQ(table.Find("too many"), -1);
    EXPECT_TRUE(table.Get(2).IsNull());

    ScratchFolder folder;
    DYFile out(folder.Path("table"), EOpenMode::kWriteBinary);
    EXPECT_EQ(table.Write(out), kOk);
    out.close();
    // Each text follows its length in four bytes, lowest first: 4 + 2 + 4 + 1 = 11.
    const std::string bytes("\2\0\0\0xy\1\0\0\0z", 11);
    EXPECT_EQ(ReadFile(folder.Path("table")), bytes);

    // The third length claims 0x7fffffff bytes and has five behind it, so the read fails but keeps
    // the two whole texts.
    DYFile in(folder.Write("cut", bytes + "\xff\xff\xff\x7fshort"), EOpenMode::kReadBinary);
    table.Allocate(3);
    EXPECT_EQ(table.Read(in), kFailed);
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.Get(0), "xy");
}

}  // namespace
}  // namespace lanthorn::test
