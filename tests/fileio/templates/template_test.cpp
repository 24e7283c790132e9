/*
 * Tests templates, their parameters and the variant values that parameters hold. Templates form a
 * tree: a list owns its members, gives them its owner as parent, and hands ownership back when
 * they are removed. The parameter tests follow values through moves, copies, blocks of parameters
 * made together, links that turn null when their target dies, and copies that wait to take their
 * elements until one side is reached. The variant tests at the end cover how a value acts when
 * used as another type, and how texts and arrays keep and grow their storage.
 */
#include "lanthorn/fileio/templates/template.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "lanthorn/fileio/parser/parser.h"

namespace lanthorn::test {
namespace {

using enum EVariantType;
using testing::ElementsAre;

// The list owns the new template, and the returned pointer is good while the template lives. An
// index of -1 appends.
CdotQELTemplate* Add(CdotQELTemplates& list, const char* type, const char* instance = nullptr, int index = -1) {
    CdotQELTemplate* added = list.Add(std::make_unique<CdotQELTemplate>(type), index);
    added->SetInstanceName(instance);
    return added;
}

// Strings the type names together. The tests name their types with single letters, so the result
// shows the order at a glance.
std::string Order(const CdotQELTemplates& list) {
    std::string order;
    for (const CdotQELTemplate* member : list) order += member->TypeName();
    return order;
}

TEST(Templates, KeepTheirOrderAndIgnoreBadIndexes) {
    CdotQELTemplate owner;
    CdotQELTemplates& list = owner.GetChildren();
    Add(list, "b");
    Add(list, "c");
    EXPECT_EQ(Add(list, "a", nullptr, 0)->GetParent(), &owner);
    // The second index is the member's place after the move: a leaves the front of abc and ends up
    // at 2, giving bca.
    list.Move(0, 2);
    EXPECT_EQ(Order(list), "bca");
    list.Move(2, 1);
    EXPECT_EQ(Order(list), "bac");

    // One below the first index and one past the last. Although -1 means the end when adding,
    // Move, Item and Remove treat it as out of range and change nothing.
    for (const int bad : {-1, 3}) {
        list.Move(0, bad);
        list.Move(bad, 0);
        EXPECT_EQ(list.Item(bad), nullptr);
        EXPECT_EQ(list.Remove(bad), nullptr);
    }
    EXPECT_EQ(list.Remove(1)->GetParent(), nullptr);
    EXPECT_EQ(Order(list), "bc");
}

TEST(Templates, ListsKeepTheirOrderAsTheyGrowPastOneThreeAndSix) {
    CdotQELTemplate owner;
    CdotQELTemplates& list = owner.GetChildren();
    // Each step is an insertion at the index given, and the order after it.
    const std::vector<std::pair<int, std::string>> steps = {{-1, "d"},    {0, "bd"},     {1, "bcd"},     {0, "abcd"},
                                                            {4, "abcde"}, {2, "abXcde"}, {-1, "abXcdef"}};
    for (const auto& [index, order] : steps) {
        // Takes the new letter from the expected order: index 2 of abXcde gives X, and -1 gives
        // the last letter.
        const char type[2] = {order[index < 0 ? order.size() - 1 : static_cast<std::size_t>(index)], '\0'};
        Add(list, type, nullptr, index);
        EXPECT_EQ(Order(list), order) << "after inserting at " << index;
    }
    EXPECT_EQ(list.Remove(2)->TypeName(), "X");
    // Drops one member from the middle and the last one in a single pass, so those that stay have
    // to close up without changing order.
    list.DeleteIf([](const CdotQELTemplate& member) { return member.IsNamed("b") || member.IsNamed("f"); });
    EXPECT_EQ(Order(list), "acde");

    // The members now belong to the vector and have no parent. The list itself goes on working and
    // still knows its owner, as the next addition shows.
    std::vector<std::unique_ptr<CdotQELTemplate>> removed = list.RemoveAll();
    ASSERT_EQ(removed.size(), 4u);
    EXPECT_EQ(removed[3]->GetParent(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    Add(list, "g");
    EXPECT_EQ(list.Item(0)->GetParent(), &owner);
    EXPECT_EQ(list.Remove(0)->TypeName(), "g");
    EXPECT_EQ(Order(list), "");
}

TEST(Templates, AloneOrAddedAllAtOnceTakeTheListsParent) {
    CdotQELTemplate owner;
    CdotQELTemplates roots;
    // The second list belongs to no template, so its members must have a null parent.
    for (CdotQELTemplates* list : {&owner.GetChildren(), &roots}) {
        CdotQELTemplate* const parent = list == &roots ? nullptr : &owner;
        SCOPED_TRACE(parent ? "children" : "roots");
        // Alone in the list, and again once the list has been empty.
        for (const char* type : {"x", "y"}) {
            EXPECT_EQ(Add(*list, type)->GetParent(), parent);
            EXPECT_EQ(Order(*list), type);
            EXPECT_EQ(list->Remove(0)->TypeName(), type);
        }
        Add(*list, "a");
        std::vector<std::unique_ptr<CdotQELTemplate>> added;
        for (const char* type : {"b", "c", "d"}) added.push_back(std::make_unique<CdotQELTemplate>(type));
        // Takes ownership out of the span and leaves null pointers behind, while the vector keeps
        // its size.
        list->AddAll(std::span(added));
        EXPECT_EQ(Order(*list), "abcd");
        EXPECT_TRUE(std::ranges::all_of(added, [](const auto& owned) { return owned == nullptr; }));
        EXPECT_TRUE(
            std::ranges::all_of(*list, [&](const CdotQELTemplate* member) { return member->GetParent() == parent; }));
    }
}

TEST(Parameters, ListsOfNoneOneAndMoreMoveWithTheirMembers) {
    const auto names = [](const CdotQELParams& params) {
        std::string order;
        for (const CdotQELParam* param : params) order += param->Name().View();
        return order;
    };
    // The text lives outside the variant, so a move that lost or freed it would show when it is
    // read at the end.
    const auto made = [](const std::string& letters) {
        CdotQELParams params;
        for (const char letter : letters) {
            params.Add(std::string(1, letter), TinyVariant::String("a text too long to be held in place"));
        }
        return params;
    };
    // Pairs sources of none, one, two and four members with targets of none, one and three, in
    // case the list stores small sizes differently. The target's old members must be gone after
    // each assignment.
    for (const std::string expected : {"", "x", "xy", "xyzw"}) {
        for (const std::string into : {"", "o", "opq"}) {
            CdotQELParams source = made(expected);
            CdotQELParams target = made(into);
            target = std::move(source);
            EXPECT_EQ(names(target), expected) << expected << " into " << into;
            EXPECT_EQ(names(source), "");
            // A list that was moved from is empty and must take new members like a fresh one.
            source.Add("s", TinyVariant::Int(1));
            source.Add("t", TinyVariant::Int(2));
            EXPECT_EQ(names(source), "st");

            CdotQELParams moved(std::move(target));
            EXPECT_EQ(names(moved), expected);
            EXPECT_EQ(target.GetCount(), 0);
            if (!expected.empty()) {
                EXPECT_EQ(moved.Value(0).Text(), "a text too long to be held in place");
            }
        }
    }
}

TEST(Templates, AreFoundDepthFirstButNeverByAnEmptyName) {
    CdotQELTemplates roots;
    // The root has an empty instance name and one child has an empty type name. Both are there to
    // be found, so the null results below show that an empty name matches nothing rather than that
    // nothing was present.
    CdotQELTemplate* root = Add(roots, "model", "");
    CdotQELTemplate* child = Add(root->GetChildren(), "model", "child");
    CdotQELTemplate* nested = Add(child->GetChildren(), "model", "twin");
    CdotQELTemplate* later = Add(root->GetChildren(), "model", "twin");
    Add(root->GetChildren(), "", "twin");

    EXPECT_EQ(roots.GetTotalCount(), 5);
    // The deeper twin wins because the whole subtree of the first child is searched before its
    // next sibling. FindChild looks at direct children alone and so finds the other one.
    EXPECT_EQ(roots.FindRecursive("model", "twin"), nested);
    EXPECT_EQ(root->FindChild("model", "twin"), later);
    EXPECT_THAT(root->FindChildren("model"), ElementsAre(child, later));
    EXPECT_EQ(roots.FindRecursive("model", ""), nullptr);
    EXPECT_EQ(root->FindChild("", "twin"), nullptr);
    EXPECT_EQ(root->GetChildren().Find(""), nullptr);
    EXPECT_THAT(root->FindChildren(""), ElementsAre());
}

TEST(Templates, TakeZeroedParametersAndCallbacksFromTheSchema) {
    CQELParser parser;
    parser.SetVersion(6, 0);
    CdotQELTemplate cluster;
    cluster.Params().Add("earlier", TinyVariant::Int(1));
    cluster.SetReadFlags(1);
    // Without a parser there is no schema to ask, and the template stays as it was, without even a
    // type name.
    cluster.InitFromSchema("DY_Cluster", nullptr);
    EXPECT_EQ(cluster.TypeName(), "");
    // A type the schema does not define still gives the template its name, but leaves the
    // parameters it had.
    cluster.InitFromSchema("Undefined", &parser);
    EXPECT_EQ(cluster.TypeName(), "Undefined");
    EXPECT_EQ(cluster.Params().GetCount(), 1);

    // A defined type also resets the read flags and replaces the generic callbacks with those of
    // the type. Array parameters start out empty.
    cluster.InitFromSchema("DY_Cluster", &parser);
    EXPECT_EQ(cluster.GetReadFlags(), 0u);
    EXPECT_NE(cluster.GetReadCallback(), &ReadTemplateGeneric);
    EXPECT_NE(cluster.GetWriteCallback(), &WriteTemplateGeneric);
    EXPECT_EQ(cluster.Params().FindIndex("objectName"), 1);
    EXPECT_EQ(cluster.Params().Value("subElems").Type(), kIntArray);
    EXPECT_EQ(cluster.Params().Value("subElems").Count(), 0);
}

// Each tag makes a function with its own address, which is what the tests compare. The returned
// tag also makes the bodies differ, so a linker that merges identical functions cannot give two of
// them one address.
template <int kTag>
int WriteTagged(CQELParser&, CdotQELTemplate&, int) {
    return kTag;
}

TEST(Templates, KeepEachCallbackApartFromTheOthersAndFromOtherTemplates) {
    // Templates of one kind share their callbacks: setting one of a template's must change nothing else.
    CdotQELTemplate first;
    CdotQELTemplate second;
    first.SetWriteEndCallback(WriteTagged<1>);
    second.SetWriteEndCallback(WriteTagged<1>);
    // Both templates have had equal callbacks up to here, so a change made in shared storage would
    // show up in the first one.
    second.SetWriteCallback(WriteTagged<2>);
    EXPECT_EQ(first.GetWriteCallback(), &WriteTemplateGeneric);
    EXPECT_EQ(second.GetWriteEndCallback(), &WriteTagged<1>);

    // Twenty different writers give twenty different sets of callbacks, so sets that are stored
    // and looked up have to be told apart by every member.
    const std::array<TemplateWriter, 20> writers = {WriteTagged<10>, WriteTagged<11>, WriteTagged<12>, WriteTagged<13>,
                                                    WriteTagged<14>, WriteTagged<15>, WriteTagged<16>, WriteTagged<17>,
                                                    WriteTagged<18>, WriteTagged<19>, WriteTagged<20>, WriteTagged<21>,
                                                    WriteTagged<22>, WriteTagged<23>, WriteTagged<24>, WriteTagged<25>,
                                                    WriteTagged<26>, WriteTagged<27>, WriteTagged<28>, WriteTagged<29>};
    std::vector<std::unique_ptr<CdotQELTemplate>> many;
    for (const TemplateWriter writer : writers) {
        many.push_back(std::make_unique<CdotQELTemplate>());
        // The order is read, write, write end. A null reader has to stay null and not turn into
        // the generic one.
        many.back()->SetCallbacks({nullptr, writer, WriteTagged<3>});
        // The first template changes its writer twenty times. It must end with the last one and
        // keep its reader and its end callback throughout.
        first.SetWriteCallback(writer);
    }
    for (std::size_t i = 0; i < writers.size(); ++i) {
        EXPECT_EQ(many[i]->GetWriteCallback(), writers[i]) << i;
        EXPECT_EQ(many[i]->GetReadCallback(), nullptr) << i;
        EXPECT_EQ(many[i]->GetWriteEndCallback(), &WriteTagged<3>) << i;
    }
    EXPECT_EQ(first.GetReadCallback(), &ReadTemplateGeneric);
    EXPECT_EQ(first.GetWriteCallback(), writers.back());
    EXPECT_EQ(first.GetWriteEndCallback(), &WriteTagged<1>);
    EXPECT_EQ(second.GetWriteCallback(), &WriteTagged<2>);
    EXPECT_EQ(second.GetReadCallback(), &ReadTemplateGeneric);

    EXPECT_EQ(first.GetUserPointer(), nullptr);
    EXPECT_EQ(first.UserName().GetLength(), 0);
    first.SetUserPointer(&second);
    first.SetUserName("user");
    EXPECT_EQ(first.GetUserPointer(), &second);
    EXPECT_EQ(first.UserName().View(), "user");
    EXPECT_EQ(second.GetUserPointer(), nullptr);
}

TEST(Templates, KeepTheirVersionsAndRefuseOnesTheyCannotHold) {
    // The limits of a signed 16-bit number are kept exactly. One past them throws, as does 65536,
    // which plain narrowing would turn into 0.
    const CdotQELTemplate widest("type", nullptr, nullptr, 32767, -32768);
    EXPECT_EQ(widest.GetMajorVersion(), 32767);
    EXPECT_EQ(widest.GetMinorVersion(), -32768);
    EXPECT_THROW(CdotQELTemplate("type", nullptr, nullptr, 32768, 0), std::out_of_range);
    EXPECT_THROW(CdotQELTemplate("type", nullptr, nullptr, 3, 65536), std::out_of_range);
}

TEST(Templates, ACloneSharesNothing) {
    CdotQELTemplate source("type", nullptr, nullptr, 5, 0);
    CdotQELTemplate* child = Add(source.GetChildren(), "child", "name");
    child->Params().Add("floats", TinyVariant::FloatArray(std::array{1.f, 2.f}, 4))->SetFlags(CdotQELParam::kWriteRaw);

    const auto clone = source.Clone();
    // Changes the source after it was cloned. The clone still reads 1 and 2, so the elements were
    // copied and are not shared.
    child->Params().Item(0)->GetValue().Elements<float>()[0] = 9;
    EXPECT_EQ(clone->GetWriteCallback(), &WriteTemplateGeneric);
    // The source has version 5, but the clone reports 3: the version is not carried over.
    EXPECT_EQ(clone->GetMajorVersion(), 3);
    const CdotQELTemplate* copy = clone->FindChild("child", "name");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetParent(), clone.get());
    EXPECT_THAT(copy->Params().Value("floats").Elements<float>(), ElementsAre(1, 2));
    EXPECT_EQ(copy->Params().Value("floats").SecondType(), 4);
    EXPECT_EQ(copy->Params().Item(0)->GetFlags(), CdotQELParam::kWriteRaw);
}

TEST(Templates, KeepTheirInstanceNameAsTheirRareMembersAreMade) {
    int data = 0;
    // Each entry sets one of the rarely used members on a new template. Whatever storage this
    // creates, the instance name has to come through unchanged.
    const std::vector<std::pair<const char*, void (*)(CdotQELTemplate&, void*)>> makers = {
        {"user name", [](CdotQELTemplate& made, void*) { made.SetUserName("user"); }},
        {"user pointer", [](CdotQELTemplate& made, void* pointer) { made.SetUserPointer(pointer); }},
        {"read flags", [](CdotQELTemplate& made, void*) { made.SetReadFlags(4); }},
        {"write flags", [](CdotQELTemplate& made, void*) { made.SetWriteFlags(8); }},
    };
    for (const auto& [what, make] : makers) {
        // The cast gives both list entries the same type; a bare nullptr beside a string literal
        // would not compile. A name that was never set must stay null and not become an empty
        // text.
        for (const char* name : {static_cast<const char*>(nullptr), "mist"}) {
            SCOPED_TRACE(Join(what, ", named ", name ? name : "nothing"));
            CdotQELTemplate made("Frame");
            made.SetInstanceName(name);
            const TextView before = made.InstanceName();
            make(made, &data);
            EXPECT_EQ(made.InstanceName().GetText() == nullptr, name == nullptr);
            EXPECT_EQ(made.InstanceName().View(), before);
            if (name) {
                EXPECT_EQ(before, name);
            }
            made.SetInstanceName("smog");
            EXPECT_EQ(made.Clone()->InstanceName(), "smog");
            // Comparing with a std::string compares the characters; two const char pointers would
            // compare their addresses.
            EXPECT_EQ(made.GetUserPointer(), what == std::string("user pointer") ? &data : nullptr);
        }
    }
}

TEST(Parameters, SurviveBeingSetToTheirOwnValue) {
    const std::string text(100, 'x');
    CdotQELParam name("name", TinyVariant::String(text));
    CdotQELParam array("array", TinyVariant::IntArray(std::array{1, 2}));
    for (CdotQELParam* param : {&name, &array}) {
        // The argument is the parameter's own value. Releasing the old content before reading the
        // argument would destroy what is to be copied. The text of 100 characters and the array
        // both need storage that could be lost this way.
        param->SetValue(param->GetValue());
        param->CopyValue(param->GetValue());
    }
    // The same trap one level down: the text passed in is a view of the very storage that SetText
    // replaces.
    name.GetValue().SetText(name.GetValue().Text());
    EXPECT_EQ(name.GetValue().Text(), text);
    EXPECT_THAT(std::as_const(array).GetValue().Elements<std::int32_t>(), ElementsAre(1, 2));

    // A null text becomes an empty one whose data is still a valid, terminated string.
    name.SetValue(TinyVariant::String(nullptr));
    EXPECT_STREQ(name.GetValue().Text().data(), "");
    array.FreeValue();
    EXPECT_EQ(array.GetValue().Count(), 0);
}

TEST(Parameters, MadeTogetherStillLiveAndDieOneByOne) {
    CdotQELParams definition;
    definition.Add("a", TinyVariant::Int(1));
    definition.Add("b", TinyVariant::String("two"));
    definition.Add("c", TinyVariant::FloatArray(std::array{3.f}, 4));
    const auto copied = [](const CdotQELParam& defined) { return defined.GetValue(); };
    const auto names = [](const CdotQELParams& params) {
        std::string order;
        for (const CdotQELParam* param : params) order += param->Name().View();
        return order;
    };

    std::unique_ptr<CdotQELParam> kept;
    {
        CdotQELParams params;
        params.Add("z", TinyVariant::Int(0));
        // The second argument limits how many are added. 5 is more than the three defined and adds
        // them all, -1 adds none, and 2 adds the first two, so z is followed by abc and ab.
        params.AddNamedAs(definition, 5, copied);
        params.AddNamedAs(definition, -1, copied);
        params.AddNamedAs(definition, 2, [](const CdotQELParam&) { return TinyVariant::Bool(true); });
        EXPECT_EQ(names(params), "zabcab");
        EXPECT_EQ(params.Value(1).AsInt(), 1);
        EXPECT_EQ(params.Value(3).SecondType(), 4);
        EXPECT_EQ(params.Value(5).Type(), kBool);

        // The parameters made above have names of their own: the one removed next is still called
        // b.
        definition.Item(1)->Name().SetText("renamed");
        // Takes one parameter out of a group that was made together. It must stay whole after its
        // neighbours and the list are gone.
        kept = params.Remove(2);
        params.DeleteIf([](const CdotQELParam& param) { return param.IsNamed("a"); });
        EXPECT_EQ(names(params), "zcb");
        // Index 1 is now c, a copy of the defined array. The definition must still read 3 at the
        // end.
        params.Item(1)->GetValue().Elements<float>()[0] = 9;
    }
    EXPECT_STREQ(kept->Name().GetText(), "b");
    EXPECT_EQ(kept->GetValue().Text(), "two");
    EXPECT_THAT(definition.Value(2).Elements<float>(), ElementsAre(3));
}

TEST(Parameters, MadeTogetherInTheirTensOfThousandsStillDieOneByOne) {
    std::unique_ptr<CdotQELParam> early;
    std::unique_ptr<CdotQELParam> late;
    {
        CdotQELParams params;
        params.Add("z", TinyVariant::Int(0));
        // Returns the index of the first new parameter, which is 1 because z is already there.
        ASSERT_EQ(params.AddBlock(100000), 1);
        ASSERT_EQ(params.GetCount(), 100001);
        params.Item(2)->Name().SetText("early");
        params.Item(99999)->SetValue(TinyVariant::String("a text too long to be held in place"));
        // The later one is removed first, since taking out index 2 would shift it down to 99998.
        late = params.Remove(99999);
        early = params.Remove(2);
        params.DeleteIf([](const CdotQELParam& param) { return !param.IsNamed("z"); });
        EXPECT_EQ(params.GetCount(), 1);
    }
    EXPECT_STREQ(early->Name().GetText(), "early");
    EXPECT_EQ(late->GetValue().Text(), "a text too long to be held in place");
}

TEST(Parameters, LinkedToReadAsNullOnceTheyDieInAnyOrderAndNotBefore) {
    // The first three share a block, which goes with the last of them; the fourth has storage of its own, and the
    // fifth too unless an arena serves the thread. The second and the fourth move to another list first.
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {1, 4, 3, 0, 2}, {2, 0}, {}};
    for (const bool inArena : {false, true})
        for (const std::vector<int>& order : orders) {
            SCOPED_TRACE(testing::Message() << (inArena ? "in an arena, " : "") << "deaths in the order "
                                            << testing::PrintToString(order));
            // Declared before the lists and the links, so an arena in use is left after they are
            // destroyed.
            std::optional<Arena::ThreadScope> scope;
            if (inArena) scope.emplace();
            auto params = std::make_unique<CdotQELParams>();
            params->AddBlock(3);
            params->Add(std::make_unique<CdotQELParam>("own", TinyVariant::Int(4)));
            params->Add("added", TinyVariant::Int(5));
            const std::vector<CdotQELParam*> targets(params->begin(), params->end());
            std::vector<Link<CdotQELParam>> links;
            // Every target gets two links, the second copied from the first. The reserve keeps
            // them in place while they are added. Link i therefore belongs to target i / 2.
            links.reserve(2 * targets.size());
            for (CdotQELParam* target : targets) {
                links.emplace_back(target);
                links.emplace_back(links.back());
            }
            auto moved = std::make_unique<CdotQELParams>();
            // The fourth goes first, because removing the second would shift its index. Afterwards
            // one list holds targets 0, 2 and 4 and the other 3 and 1.
            moved->Add(params->Remove(3));
            moved->Add(params->Remove(1));

            const auto expectLinks = [&](const std::vector<bool>& dead) {
                for (std::size_t i = 0; i < links.size(); ++i) {
                    // Addresses of dead targets are at most compared here, never followed.
                    EXPECT_EQ(links[i].Get(), dead[i / 2] ? nullptr : targets[i / 2]) << "link " << i;
                }
            };
            std::vector<bool> dead(targets.size(), false);
            expectLinks(dead);
            for (const int target : order) {
                CdotQELParams& holder = params->IndexOf(targets[target]) >= 0 ? *params : *moved;
                // Remove hands over ownership and reset ends the parameter at once, so the links
                // can be checked after every single death.
                holder.Remove(holder.IndexOf(targets[target])).reset();
                dead[target] = true;
                expectLinks(dead);
            }
            params.reset();
            moved.reset();
            expectLinks(std::vector<bool>(targets.size(), true));
        }
}

TEST(Parameters, ALinkToAParameterOnTheStackReadsNullOnceItEnds) {
    Link<CdotQELParam> link;
    {
        CdotQELParam param("local", TinyVariant::Int(1));
        // Links work for parameters that no list owns. The destructor at the end of the block is
        // what turns this one null.
        link = &param;
        EXPECT_EQ(link.Get(), &param);
    }
    EXPECT_EQ(link.Get(), nullptr);
}

TEST(Parameters, CopyValueKeepsTheType) {
    CdotQELParam param("byte", kUByte, 6);
    // 258.9 is cut to 258 and wraps to 258 - 256 = 2 in the unsigned byte. The type and second
    // type stay those of the parameter, not of the value copied in.
    param.CopyValue(TinyVariant::Float(258.9f));
    EXPECT_EQ(param.GetValue().Type(), kUByte);
    EXPECT_EQ(param.GetValue().SecondType(), 6);
    EXPECT_EQ(param.GetValue().AsDouble(), 2);
    // A text is not parsed as a number, so the byte becomes 0 and not 7.
    param.CopyValue(TinyVariant::String("7"));
    EXPECT_EQ(param.GetValue().AsDouble(), 0);
}

/// A source and a copy that waits for it.
struct AwaitedCopy {
    AwaitedCopy() {
        // Set before the copy starts to wait, so a test can tell whether the copy takes over the
        // source's second type or keeps its own.
        source->GetValue().SetSecondType(3);
        EXPECT_TRUE(CdotQELParam::AwaitCopy(*source, *copy));
    }

    std::unique_ptr<CdotQELParam> source =
        std::make_unique<CdotQELParam>("source", TinyVariant::IntArray(std::array{4, 5, 6}));
    // Has the same type and count as the source, which waiting requires. Its zeros show that a
    // later 4, 5, 6 really came from the source.
    std::unique_ptr<CdotQELParam> copy =
        std::make_unique<CdotQELParam>("copy", TinyVariant::IntArray(std::array{0, 0, 0}));
};

// Reads through the const GetValue, which is itself one of the ways that make a waiting copy take
// its elements.
std::vector<std::int32_t> ElementsOf(const CdotQELParam& param) {
    const std::span<const std::int32_t> elements = param.GetValue().Elements<std::int32_t>();
    return {elements.begin(), elements.end()};
}

TEST(Parameters, ACopyThatWaitsHoldsItsSourcesElementsHoweverEitherIsReached) {
    struct Door {
        const char* name;
        void (*reach)(CdotQELParam& param);
        std::vector<std::int32_t> after;
    };
    // Each entry reaches a parameter in one way and gives the elements that it must hold
    // afterwards. Some just read, some change one element and some replace the whole value.
    const Door doors[] = {
        {"GetValue", [](CdotQELParam& param) { param.GetValue().Elements<std::int32_t>()[0] = 1; }, {1, 5, 6}},
        {"const GetValue", [](CdotQELParam& param) { static_cast<void>(std::as_const(param).GetValue()); }, {4, 5, 6}},
        {"Clone",
         [](CdotQELParam& param) { EXPECT_THAT(ElementsOf(*param.Clone()), ElementsAre(4, 5, 6)); },
         {4, 5, 6}},
        {"ToString",
         [](CdotQELParam& param) {
             CDYBCString text;
             param.ToString(text);
             EXPECT_NE(text.View().find("4 5 6"), TextView::npos) << text.View();
         },
         {4, 5, 6}},
        {"SetValue", [](CdotQELParam& param) { param.SetValue(TinyVariant::IntArray(std::array{7})); }, {7}},
        {"CopyValue", [](CdotQELParam& param) { param.CopyValue(TinyVariant::IntArray(std::array{8})); }, {8}},
        {"ResetValue", [](CdotQELParam& param) { param.ResetValue(); }, {}},
    };
    for (const Door& door : doors) {
        // Reaching the source is the harder half: a copy that still waits needs the old elements
        // before the source changes or drops them.
        for (const bool reachesCopy : {false, true}) {
            SCOPED_TRACE(Join(door.name, reachesCopy ? " of the copy" : " of the source"));
            AwaitedCopy pair;
            CdotQELParam& reached = reachesCopy ? *pair.copy : *pair.source;
            CdotQELParam& other = reachesCopy ? *pair.source : *pair.copy;
            door.reach(reached);
            EXPECT_EQ(ElementsOf(reached), door.after);
            EXPECT_THAT(ElementsOf(other), ElementsAre(4, 5, 6));
            // Each holds its elements alone from now on.
            other.GetValue().Elements<std::int32_t>()[2] = 9;
            EXPECT_EQ(ElementsOf(reached), door.after);
        }
    }
}

TEST(Parameters, CopiesThatWaitKeepTheirElementsWhenTheSourceEndsFirst) {
    AwaitedCopy pair;
    auto second = std::make_unique<CdotQELParam>("second", TinyVariant::IntArray(std::array{0, 0, 0}, 8));
    ASSERT_TRUE(CdotQELParam::AwaitCopy(*pair.source, *second));
    // Two copies wait when the source dies, so both need the elements. The write to the first
    // below shows that they did not end up with one array between them.
    pair.source.reset();
    EXPECT_THAT(ElementsOf(*pair.copy), ElementsAre(4, 5, 6));
    // Each keeps its own second type.
    EXPECT_EQ(pair.copy->GetValue().SecondType(), 0);
    pair.copy->GetValue().Elements<std::int32_t>()[0] = 1;
    EXPECT_THAT(ElementsOf(*second), ElementsAre(4, 5, 6));
    EXPECT_EQ(second->GetValue().SecondType(), 8);

    // A copy that ends while it waits leaves the source as it was.
    AwaitedCopy ended;
    // The source must also forget a copy that has died, or its next access would follow a dangling
    // pointer.
    ended.copy.reset();
    EXPECT_THAT(ElementsOf(*ended.source), ElementsAre(4, 5, 6));
}

TEST(Parameters, OnlyAnArrayOfTheSameTypeAndCountWaitsForOneSource) {
    AwaitedCopy pair;
    CdotQELParam floats("floats", TinyVariant::FloatArray(std::array{0.f, 0.f, 0.f}));
    CdotQELParam shorter("shorter", TinyVariant::IntArray(std::array{0, 0}));
    CdotQELParam fresh("fresh", TinyVariant::IntArray(std::array{0, 0, 0}));
    CdotQELParam number("number", TinyVariant::Int(0));
    CdotQELParam other("other", TinyVariant::Int(0));
    // The first four pairs fail by type, by count, by being one and the same parameter, and by not
    // being arrays. The other three fit in type and count but fail by role: a source that itself
    // waits, a copy that already waits, and a copy that another one waits for.
    const std::pair<CdotQELParam*, CdotQELParam*> refused[] = {
        {pair.source.get(), &floats},
        {pair.source.get(), &shorter},
        {&fresh, &fresh},
        {&number, &other},
        {pair.copy.get(), &fresh},
        {&fresh, pair.copy.get()},
        {&fresh, pair.source.get()},
    };
    for (const auto& [source, copy] : refused) {
        EXPECT_FALSE(CdotQELParam::AwaitCopy(*source, *copy)) << source->Name().View() << " " << copy->Name().View();
    }
    // A refused call leaves both sides alone: the zeros are still there, and the pair that was
    // already waiting still completes.
    EXPECT_THAT(ElementsOf(fresh), ElementsAre(0, 0, 0));
    EXPECT_THAT(ElementsOf(*pair.copy), ElementsAre(4, 5, 6));
}

TEST(Variants, AreSafeToUseAsAnyOtherType) {
    // The bytes of an element, from the array of booleans to that of unsigned longs.
    constexpr std::array<std::size_t, 11> kElementBytes = {2, 1, 1, 2, 2, 4, 4, 4, 8, 4, 4};
    // Runs through the type codes up to kPointer: up to 10 are single numbers, 11 to 21 arrays of
    // numbers, and 22 is a text. Calls that do not suit the type must do nothing and give 0, an
    // empty text or an empty span.
    for (int code = 0; code <= static_cast<int>(kPointer); ++code) {
        SCOPED_TRACE(code);
        TinyVariant value(static_cast<EVariantType>(code));
        value.SetNumber(3);
        value.SetText("text");
        EXPECT_EQ(value.Resize(2), code >= 11 && code <= 21);
        // Still 3 after SetText, since a text given to a number is ignored.
        EXPECT_EQ(value.AsInt(), code <= 10 ? 3 : 0);
        EXPECT_EQ(value.Text(), code == 22 ? "text" : "");
        EXPECT_EQ(value.Elements<float>().size(), code == 18 ? 2u : 0u);
        // Two array types share each of these element types, so an element type alone does not
        // identify the array.
        EXPECT_EQ(value.Elements<std::int32_t>().size(), code == 16 || code == 20 ? 2u : 0u);
        EXPECT_EQ(value.Elements<std::int16_t>().size(), code == 11 || code == 14 ? 2u : 0u);
        std::size_t visited = 0;
        std::as_const(value).VisitElements([&](auto elements) { visited += elements.size_bytes(); });
        EXPECT_EQ(visited, code >= 11 && code <= 21 ? 2 * kElementBytes[code - 11] : 0u);
    }
}

TEST(Variants, KeepTextsOfEveryLengthWhereverTheyCameFrom) {
    using namespace std::string_literals;
    // The lengths run from 0 to 40, so texts short enough to be held inside the variant and longer
    // ones both occur. The one with a NUL in the middle shows that the length is stored and not
    // measured.
    for (const std::string& text : {""s, "a"s, "NODE"s, "node12"s, "node123"s, "a\0b"s, std::string(40, 'x')}) {
        SCOPED_TRACE(text);
        TinyVariant value = TinyVariant::String(text);
        const TinyVariant copy = value;
        EXPECT_EQ(value.Text(), text);
        EXPECT_EQ(copy.Text(), text);
        EXPECT_EQ(copy.Text().data()[text.size()], '\0');
        // The new text is a part of the old one, so source and target overlap. The empty text
        // starts at 0 because substr(1) would throw on it.
        value.SetText(value.Text().substr(text.empty() ? 0 : 1));
        EXPECT_EQ(value.Text(), text.substr(text.empty() ? 0 : 1));
        EXPECT_EQ(copy.Text(), text);
        const TinyVariant moved = std::move(value);
        EXPECT_EQ(moved.Text(), text.substr(text.empty() ? 0 : 1));
        EXPECT_EQ(moved.Count(), 1);
    }
}

TEST(Variants, ArraysGrowWithZeros) {
    TinyVariant array = TinyVariant::IntArray(std::array{1, 2});
    EXPECT_FALSE(array.Resize(-1));
    ASSERT_TRUE(array.Resize(4));
    EXPECT_THAT(std::as_const(array).Elements<std::int32_t>(), ElementsAre(1, 2, 0, 0));
    // Unlike Resize, this starts afresh: the single element is 0 and not the old 1.
    ASSERT_TRUE(DYAllocateVariantArray(&array, 1));
    EXPECT_THAT(std::as_const(array).Elements<std::int32_t>(), ElementsAre(0));
}

TEST(Variants, TakeInOnlyTheRoomThatWasFilled) {
    TinyVariant array = TinyVariant::IntArray(std::array{1});
    ASSERT_TRUE(array.Reserve(4));
    // Room asked for as another element type comes back empty, just as existing elements do.
    EXPECT_TRUE(array.SpareRoom<float>().empty());
    // Four elements reserved less one in use leave three. Writing here does not change the count;
    // Commit takes in the first of them, and the 8 and 9 stay outside.
    const std::span<std::int32_t> room = array.SpareRoom<std::int32_t>();
    ASSERT_EQ(room.size(), 3u);
    std::ranges::copy(std::array{7, 8, 9}, room.begin());
    array.Commit(1);
    EXPECT_THAT(std::as_const(array).Elements<std::int32_t>(), ElementsAre(1, 7));
    // What was written past the taken room was never in use, so it grows back as zeros.
    ASSERT_TRUE(array.Resize(4));
    EXPECT_THAT(std::as_const(array).Elements<std::int32_t>(), ElementsAre(1, 7, 0, 0));
}

}  // namespace
}  // namespace lanthorn::test
