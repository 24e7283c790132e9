/*
 * Exercises a table that maps names to pointers to records owned by the test. The names are chosen
 * so that several compete for the same places, which puts lookup, removal and growth under strain.
 * Records sit in vectors sized before the first Add, so the stored pointers stay valid.
 */
#include "lanthorn/base/name_table.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lanthorn {
namespace {

// These share their length and their first and last eight bytes, and so one run of places.
const std::vector<std::string> kAlike = {"DY_Model_a_Template", "DY_Model_b_Template", "DY_Model_c_Template",
                                         "DY_Model_d_Template"};

TEST(NameTable, FindsEachNameThatItHoldsAndNoOther) {
    std::vector<std::string> names = kAlike;
    for (const char* name : {"", "a", "QEL_Transform", "instance_geometry", "node"}) names.emplace_back(name);
    std::vector<int> records(names.size());
    NameTable<int> table;
    EXPECT_EQ(table.Find("node"), nullptr);
    for (std::size_t i = 0; i < names.size(); ++i) table.Add(names[i], &records[i]);

    // Comparing addresses shows that a name leads to its own record and not to that of a neighbour
    // in the run.
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(table.Find(names[i]), &records[i]) << names[i];
    // These differ from held names by one letter or by length, so a partial comparison would
    // wrongly find them.
    for (const char* absent : {"DY_Model_e_Template", "nod", "nodes", "QEL_Transforn"}) {
        EXPECT_EQ(table.Find(absent), nullptr) << absent;
    }
}

TEST(NameTable, TheFirstRecordOfANameKeepsIt) {
    int first = 0;
    int second = 0;
    NameTable<int> table;
    table.Add("DY_Null", &first);
    table.Add(std::string("DY_Null"), &second);
    EXPECT_EQ(table.Find("DY_Null"), &first);
}

TEST(NameTable, RemovingANameLeavesTheOthersOfItsRunFound) {
    std::vector<int> records(kAlike.size());
    // Each position in the run is removed in turn, because a gap at its start, middle or end
    // affects a later search differently.
    for (std::size_t gone = 0; gone < kAlike.size(); ++gone) {
        NameTable<int> table;
        for (std::size_t i = 0; i < kAlike.size(); ++i) table.Add(kAlike[i], &records[i]);
        table.Remove(kAlike[gone]);
        // Removing an absent name that belongs to the same run must leave the rest alone.
        table.Remove("DY_Model_e_Template");

        for (std::size_t i = 0; i < kAlike.size(); ++i) {
            EXPECT_EQ(table.Find(kAlike[i]), i == gone ? nullptr : &records[i]) << kAlike[i] << " without " << gone;
        }
        table.Add(kAlike[gone], &records[gone]);
        EXPECT_EQ(table.Find(kAlike[gone]), &records[gone]) << gone;
    }
}

TEST(NameTable, KeepsItsNamesAsItGrows) {
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) names.push_back("type" + std::to_string(i));
    std::vector<int> records(names.size());
    NameTable<int> table;
    for (std::size_t i = 0; i < names.size(); ++i) table.Add(names[i], &records[i]);
    for (std::size_t i = 0; i < names.size(); ++i) ASSERT_EQ(table.Find(names[i]), &records[i]) << names[i];

    table.Clear();
    EXPECT_EQ(table.Find(names.front()), nullptr);
}

}  // namespace
}  // namespace lanthorn
