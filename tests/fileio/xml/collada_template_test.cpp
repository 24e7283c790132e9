/*
 * Tests CCOLLADATemplate as an XML element: its attributes and instance name, lookup among its
 * relatives, the storage an ElementArena gives it, and its text forms. Trees are built by hand
 * with AddChild and AddAttribute, or read from short XML through Document, whose parser also
 * resolves URLs and supplies the schema. Several checks compare a whole FlatForm string, which
 * gives type name and instance name, then attributes, parameters and children, each group led by
 * its count. The raw pointers and references held here are valid only while the tree or unique_ptr
 * that owns the element lives.
 */
#include <array>
#include <span>
#include <utility>

#include "document.h"
#include "lanthorn/base/number_text.h"
#include "lanthorn/fileio/xml/collada_writer.h"

namespace lanthorn::test {
namespace {

using testing::ElementsAre;

// Joins the ids in the order given, so one string comparison checks both which elements were found
// and their order. Each pointer is dereferenced untested, so a null from a failed lookup must not
// be passed in.
std::string IDs(const std::vector<CCOLLADATemplate*>& elements) {
    std::string ids;
    for (const CCOLLADATemplate* element : elements) ids += element->Attribute("id");
    return ids;
}

TEST(COLLADATemplate, InstanceNameBecomesTheIDOfAnAttachedElementOnly) {
    CCOLLADATemplate root("root");
    CCOLLADATemplate& named = *root.AddChild("node");
    CCOLLADATemplate& unnamed = *root.AddChild("node");
    unnamed.SetWriteStyle(EWriteStyle::kNoID);
    for (CCOLLADATemplate* element : {&root, &named, &unnamed}) {
        // The empty name comes last and must leave the id alone: the long name is still there to
        // be cut below.
        for (const char* name : {"first", "a name long enough to live on the heap", ""}) element->SetInstanceName(name);
    }
    // The argument is a view into the very id being replaced, so the new text has to be taken
    // before the old storage is freed or overwritten. Dropping two characters turns "a name
    // long..." into "name long...".
    named.SetInstanceName(named.Attribute("id").substr(2));

    EXPECT_EQ(named.Attributes().GetCount(), 1);
    EXPECT_EQ(named.Attribute("id"), "name long enough to live on the heap");
    EXPECT_EQ(named.InstanceName().View(), named.Attribute("id"));
    EXPECT_EQ(FlatForm(unnamed), "<node><><0><0><0>");
    // An element without a parent keeps neither the id nor the instance name, and both read as
    // null rather than as empty.
    EXPECT_TRUE(root.Attribute("id").IsNull() && root.InstanceName().View().IsNull());

    named.RemoveAttribute("id");
    EXPECT_TRUE(named.Attribute("id").IsNull());
}

TEST(COLLADATemplate, ElementsOfAnArenaOutliveItAndDieInAnyOrder) {
    // Enough for several blocks, with attributes of many sizes, up to some too large to share a block; a subclass
    // takes storage of its own.
    constexpr int kCount = 1000;
    const CDYBCString id("id");
    // Multiples of 7 get 5000 to 5994 characters, the rest 0 to 39. So i = 14 gives 5014, i = 41
    // gives 1, and i = 40 gives an empty text, which must still be found as an attribute.
    const auto idOf = [](int i) { return Repeated("x", i % 7 == 0 ? 5000 + i : i % 40); };
    std::vector<std::unique_ptr<CdotQELTemplate>> elements;
    {
        // The inner scope destroys the arena while the vector outside still owns its elements, so
        // their storage has to last until the last of them is gone.
        ElementArena arena;
        for (int i = 0; i < kCount; ++i) {
            const std::string text = idOf(i);
            // Only elements of even index receive this array; odd ones start bare and get the same
            // id through AddAttribute. Common and uncommon numbering are mixed, as every third
            // index passes the number of "id".
            const DocumentAttribute given[] = {
                {&id, text, i % 3 == 0 ? CommonAttributeNumber("id") : kUncommonAttribute}};
            std::unique_ptr<CCOLLADATemplate> element =
                arena.NewElement(i % 2 == 0 ? std::span(given) : std::span<const DocumentAttribute>());
            element->Name().SetText(Join("e", FormatInt(i)));
            if (i % 2 == 1) element->AddAttribute("id", text);
            // Sets the attribute to a view of its own text, which must survive the replacement.
            // Indexes 2, 6, 10 and so on take this path, all of them even and so built with the
            // attribute.
            if (i % 4 == 2) element->SetAttribute("id", element->Attribute("id"));
            elements.push_back(std::move(element));
        }
    }
    // Deleted through a base pointer like the others, though larger than the base and allocated by
    // make_unique, so deletion must tell the two kinds of storage apart.
    struct Larger : CCOLLADATemplate {
        std::array<char, 4000> payload{};
    };
    elements.push_back(std::make_unique<Larger>());

    // Every third, then a child moved under another element, then the rest from the back.
    for (int i = 0; i < kCount; i += 3) elements[i].reset();
    // Neither 1 nor 998 is a multiple of 3, so both outlived the loop above. Element 998 now owns
    // element 1 and takes it along when it is deleted, mixing an early element's end into that of
    // a late one.
    CdotQELTemplate::AddToParent(std::move(elements[1]), *elements[kCount - 2]);
    for (int i = kCount; i >= 0; --i) {
        if (!elements[i]) continue;
        // Index kCount holds the Larger, which has no "e" name and no id to compare.
        if (i < kCount) {
            const auto& element = dynamic_cast<const CCOLLADATemplate&>(*elements[i]);
            ASSERT_EQ(element.TypeName(), Join("e", FormatInt(i)));
            ASSERT_EQ(element.Attribute("id"), idOf(i));
        }
        elements[i].reset();
    }
}

TEST(COLLADATemplate, AttributesOfADocumentAreFoundWrittenAndChangedAsAddedOnesAre) {
    // With an uncommon name or a long text among them, the element keeps every name as a shared text, and else as a
    // number, with the length of each text in a byte.
    struct Case {
        bool areCommon;
        int longLength;
    };
    // 255 is the longest length a byte can hold and 256 the first it cannot, so the two common
    // cases sit on either side of that limit.
    for (const Case& test : {Case{false, 300}, Case{true, 255}, Case{true, 256}}) {
        const bool areCommon = test.areCommon;
        const int longLength = test.longLength;
        SCOPED_TRACE(Join(areCommon ? "common names" : "an uncommon name", ", a text of ", FormatInt(longLength)));
        const CDYBCString id("id");
        const CDYBCString empty(areCommon ? "set" : "empty");
        const CDYBCString name("name");
        // One uncommon name is enough for the first case, yet there all attributes, even "id" and
        // "name", are passed as uncommon.
        const auto number = [&](const CDYBCString& spelt) {
            return areCommon ? CommonAttributeNumber(spelt.View()) : kUncommonAttribute;
        };
        // Guards the test itself: were "set" not a common name, the common cases would quietly
        // exercise the other form.
        ASSERT_TRUE(!areCommon || number(empty) != kUncommonAttribute);
        const std::string longText = Repeated("y", longLength);
        // The id is given twice on purpose. Both stay in the flat form, which counts 4 attributes,
        // while lookup and XML use the last one, so the XML has a single id, after the name.
        const DocumentAttribute given[] = {{&id, "first", number(id)},
                                           {&empty, "", number(empty)},
                                           {&name, longText, number(name)},
                                           {&id, "a>b&c", number(id)}};
        ElementArena arena;
        const std::unique_ptr<CCOLLADATemplate> read = arena.NewElement(given);
        read->Name().SetText("node");
        CCOLLADATemplate added("node");
        for (const auto& [attributeName, text, common] : given) added.AddAttribute(*attributeName, text);

        const std::string flat =
            Join("<node><><4><id><first><", empty.View(), "><><name><", longText, "><id><a&gt;b&amp;c><0><0>");
        const std::string xml =
            Join("<node ", empty.View(), "=\"\" name=\"", longText, "\" id=\"a&gt;b&amp;c\" ></node>\r\n");
        // Taken while the element still has its compact form and compared again after Attributes()
        // has been called, to show that handing out parameters leaves earlier views valid.
        const TextView early = read->Attribute("id");
        for (const CCOLLADATemplate* element : {read.get(), &added}) {
            SCOPED_TRACE(element == &added ? "added" : "read");
            EXPECT_EQ(element->Attribute("id"), "a>b&c");
            // The text has 5 characters, so index 5 is the terminator: callers may use data() as a
            // C string.
            EXPECT_EQ(element->Attribute("id").data()[5], '\0');
            EXPECT_EQ(element->Attribute("name"), longText);
            // An attribute that is present but empty is told from an absent one by IsNull, not by
            // empty().
            EXPECT_TRUE(element->Attribute(empty.View()).empty() && !element->Attribute(empty.View()).IsNull());
            EXPECT_TRUE(element->Attribute("absent").IsNull());
            EXPECT_TRUE(element->Attribute(nullptr).IsNull());
            EXPECT_EQ(FlatForm(*element), flat);
            CDYBCString text;
            element->ToXMLText(text);
            EXPECT_EQ(text.View(), xml);
            EXPECT_EQ(FlatForm(*AsElement(element->Clone().get())), flat);
        }

        // As parameters, in their order, and as changeable as any others.
        const CdotQELParams& attributes = std::as_const(*read).Attributes();
        ASSERT_EQ(attributes.GetCount(), 4);
        EXPECT_EQ(attributes.Item(2)->Name().View(), "name");
        EXPECT_EQ(attributes.Value(2).Text(), longText);
        EXPECT_EQ(early, "a>b&c");
        // Changes the later id and leaves "first" in place, so the flat form ends with 3
        // attributes in their old order.
        read->SetAttribute("id", "second");
        read->RemoveAttribute(empty.View());
        EXPECT_EQ(FlatForm(*read), Join("<node><><3><id><first><name><", longText, "><id><second><0><0>"));
    }
}

TEST(COLLADATemplate, AnElementOfADocumentKeepsEveryOneOfManyAttributesInOrder) {
    // Short attributes, so that even the most fit in one piece with their element.
    for (const int count : {1, 255, 256, 300}) {
        SCOPED_TRACE(count);
        std::vector<CDYBCString> names;
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i) {
            names.emplace_back(Join("a", FormatInt(i)));
            texts.push_back(FormatInt(i));
        }
        std::vector<DocumentAttribute> given;
        // A loop of its own, because the attributes point into names: growing that vector after
        // taking an address could move its elements and leave the pointer dangling.
        for (int i = 0; i < count; ++i) given.push_back({&names[i], texts[i]});
        ElementArena arena;
        const std::unique_ptr<CCOLLADATemplate> element = arena.NewElement(given);

        int visited = 0;
        element->ForEachAttributeText([&](TextView name, TextView text) {
            EXPECT_EQ(name, names[visited].View());
            EXPECT_EQ(text, texts[visited]);
            ++visited;
        });
        // The callback checks the order, and this total catches attributes dropped from the end.
        EXPECT_EQ(visited, count);
        for (int i = 0; i < count; ++i) ASSERT_EQ(element->Attribute(names[i].View()), texts[i]) << i;
        EXPECT_EQ(std::as_const(*element).Attributes().GetCount(), count);
        // Looks up once more after Attributes() has been called, when the element may no longer
        // hold its attributes as it was built with them.
        EXPECT_EQ(element->Attribute(names[count - 1].View()), texts[count - 1]);
    }
}

TEST(COLLADATemplate, DescendantsAreCountedOneByOneInDocumentOrder) {
    Document document;
    ASSERT_EQ(document.Read("<r><x><m id='a'><m id='b'/></m><m id='c'/></x><node><m id='d'/></node>"
                            "<y><node><m id='e'/></node></y></r>"),
              kOk);
    CCOLLADATemplate& root = document.Root();
    // The root owns this template, which is not an element although its type name matches. Its
    // child "f" is one, so a search has to pass through the plain template without counting it.
    CdotQELTemplate* plain = root.GetChildren().Add(std::make_unique<CdotQELTemplate>("m"));
    CCOLLADATemplate::Create(*plain, "m")->AddAttribute("id", "f");

    EXPECT_EQ(IDs(root.Descendants("m")), "abcdef");
    // With the flag set, "d" drops out because its node is a direct child of the root. "e" also
    // lies in a node, but one below y, and stays.
    EXPECT_EQ(IDs(root.Descendants("m", true)), "abcef");
    // The index counts from 0 over the same sequence as Descendants: 1 and 2 in "abcdef" are b and
    // c, and 3 in "abcef" is e.
    EXPECT_EQ(IDs({root.FindDescendant("m", 1), root.FindDescendant("m", 2), root.FindDescendant("m", 3, true)}),
              "bce");
    EXPECT_EQ(root.FindDescendant("m", 6), nullptr);
    EXPECT_EQ(root.Child("m"), nullptr) << "a plain template is no element";
    EXPECT_EQ(root.Children().size(), 3u);
    EXPECT_EQ(root.FindPath({"x", "absent", "m"}), nullptr);
    EXPECT_EQ(root.FindOrAddChild("y"), root.Children("y").at(0));
}

TEST(COLLADATemplate, SourcesResolveToSiblingsAndUnclesButNotCousins) {
    Document document;
    ASSERT_EQ(document.Read("<r><uncle id='u'><cousin id='c'/></uncle><far id='s'/><p><sibling id='s'/><i/></p></r>"),
              kOk);
    CCOLLADATemplate& input = *document.Root().FindDescendant("i");
    EXPECT_EQ(input.ResolveSource(), nullptr);
    // Two elements have the id "s". "#s" must give the sibling although far, an uncle, comes
    // earlier in the document, so nearness wins over document order.
    const std::pair<const char*, const char*> cases[] = {{"#s", "sibling"}, {"#u", "uncle"}, {"#c", ""}, {"#", ""}};
    for (const auto& [source, target] : cases) {
        input.SetAttribute("source", source);
        EXPECT_EQ(input.ResolveSource(), document.Root().FindDescendant(target)) << source;
    }
}

TEST(COLLADATemplate, URLsResolveInLibrariesOfTheirKind) {
    Document document;
    // Nothing has been read yet, so there is no tree to search and the result is null.
    EXPECT_EQ(document.parser.ResolveURL("instance_geometry", "#a"), nullptr);
    ASSERT_EQ(
        document.Read("<r><library_materials><material id='a'><inner id='b'/></material></library_materials>"
                      "<library_geometries/><x><library_geometries><geometry id='a'/></library_geometries></x></r>"),
        kOk);
    // Both libraries hold an id "a", so the kind alone decides which is meant. The geometry is
    // reached only by going on past an empty library to one nested in x. An id deeper inside a
    // material, a URL naming another file and a kind without instance_ or library_ in front give
    // nothing.
    const std::array<const char*, 3> cases[] = {{"instance_material", "#a", "material"},
                                                {"instance_geometry", "#a", "geometry"},
                                                {"library_geometries", "#a", "geometry"},
                                                {"instance_material", "#b", ""},
                                                {"instance_material", "other.dae#a", ""},
                                                {"instance_material", "#", ""},
                                                {"instance_light", "#a", ""},
                                                {"material", "#a", ""}};
    for (const auto& [kind, url, target] : cases) {
        EXPECT_EQ(document.parser.ResolveURL(kind, url), document.Root().FindDescendant(target)) << kind << ' ' << url;
    }
}

TEST(COLLADATemplate, ExtraTechniqueIsFoundSharedOrMadeAgain) {
    Document document;
    ASSERT_EQ(document.Read("<node><extra><technique profile='OTHER'><a/></technique></extra>"
                            "<extra><technique profile='QEL'><a id='own'/></technique></extra></node>"),
              kOk);
    CCOLLADATemplate& node = document.Root();
    CCOLLADATemplate& borrower = *node.AddChild("transforms");
    EXPECT_EQ(borrower.FindExtraChild("a"), nullptr);
    // By default an element looks only at its own extra; from here on the borrower uses its
    // parent's, where the second extra has the matching profile.
    borrower.SetOwnExtra(false);
    EXPECT_EQ(AttributeOf(borrower.FindExtraChild("a"), "id"), "own");
    EXPECT_EQ(borrower.GetExtraTechnique(), node.Children("extra").at(1)->Child("technique"));

    // Removes the extras that were just looked up. The next addition must build a new extra and
    // technique instead of reusing the deleted ones, and it does so under the node, since the
    // borrower still shares.
    node.GetChildren().DeleteIf([](const CdotQELTemplate& child) { return child.IsNamed("extra"); });
    borrower.AddExtraChild("b");
    node.AddToExtraTechnique(CCOLLADATemplate::Create("c"));
    // Goes beside the technique rather than into it, as the written text shows.
    node.AddToExtra(CCOLLADATemplate::Create("d"));
    EXPECT_EQ(document.Write(),
              "<node>\n\t<transforms></transforms>\n\t<extra>\n\t\t<technique profile=\"QEL\">\n\t\t\t<b></b>\n"
              "\t\t\t<c></c>\n\t\t</technique>\n\t\t<d></d>\n\t</extra>\n</node>\n");
}

TEST(COLLADATemplate, SchemaGivesParametersButKeepsParentAndWriters) {
    Document document;
    CCOLLADATemplate& product = *CCOLLADATemplate::CreateFromSchema(document.Root(), "DY_Ambience", &document.parser);
    EXPECT_EQ(product.ParentElement(), &document.Root());
    EXPECT_EQ(product.GetWriteCallback(), WriteTemplateAsCOLLADA);

    CCOLLADATemplate element;
    element.InitFromSchema("QEL_Rotate", &document.parser);
    // The four zeros come from the schema's QEL_Rotate; the callbacks checked next are still those
    // of a plain element.
    EXPECT_THAT(element.Floats(), ElementsAre(0, 0, 0, 0));
    EXPECT_EQ(element.GetWriteCallback(), WriteCOLLADAElement);
    EXPECT_EQ(element.GetWriteEndCallback(), WriteCOLLADAElementEnd);
}

TEST(COLLADATemplate, TextFormsAndClonesKeepTheSubtree) {
    CCOLLADATemplate technique("technique");
    technique.AddAttribute("profile", "a>b");
    CCOLLADATemplate& code = *technique.AddChild("code");
    code.SetInstanceName("c1");
    code.AddParameter("text", "<&gt;>");
    CCOLLADATemplate& color = *technique.AddChild("color");
    color.AddFloatParameter(nullptr, 0.5f);
    color.AddParameter(nullptr, EVariantType::kBool, 1);

    // Only & and > are escaped here, so a raw < can stand inside a value: the code text "<&gt;>"
    // becomes "<&amp;gt;&gt;". Nameless parameters show as empty names.
    const std::string flat =
        "<technique><><1><profile><a&gt;b><0><2>"
        "<code><c1><1><id><c1><1><text><<&amp;gt;&gt;><0>"
        "<color><><0><2><><0.5><><true><0>";
    EXPECT_EQ(FlatForm(technique), flat);

    CDYBCString xml;
    technique.ToXMLText(xml);
    EXPECT_EQ(xml.View(),
              "<technique profile=\"a&gt;b\" >\r\n<code id=\"c1\" >&lt;&amp;gt;&gt;</code>\r\n"
              "<color >0.5 true</color>\r\n</technique>\r\n");

    const std::string followed = flat + "rest";
    // FromString takes the view by reference and moves it past what it has read, so "rest" must
    // remain. The string behind the view has to outlive the parsing.
    TextView text = followed;
    CCOLLADATemplate parsed;
    ASSERT_EQ(parsed.FromString(text), kOk);
    EXPECT_EQ(text, "rest");
    const std::unique_ptr<CdotQELTemplate> clone = technique.Clone();
    for (const CCOLLADATemplate* copy : {&parsed, AsElement(clone.get())}) {
        EXPECT_EQ(FlatForm(*copy), flat);
        EXPECT_EQ(copy->Child("code")->Text(), "<&gt;>");
        // The children of a copy must point to that copy, not to the tree it was made from.
        EXPECT_EQ(copy->Child("code")->ParentElement(), copy);
    }
}

TEST(COLLADATemplate, DamagedFlatFormsFail) {
    // The counts of 2000000000 fit a 32-bit int, so they parse as numbers and have to fail for
    // lack of content. In the last text each of 100,000 levels announces one child and the
    // innermost child never comes, so depth is tested along with truncation.
    const std::string cases[] = {"",
                                 "<a><><0><0><0",
                                 "<a><><2000000000><n><v>",
                                 "<a><><0><0><2000000000>",
                                 "<a><><-1><0><0>",
                                 "<a><><x><0><0>",
                                 Repeated("<a><><0><0><1>", 100'000)};
    for (TextView text : cases) EXPECT_EQ(CCOLLADATemplate().FromString(text), kFailed) << text.substr(0, 40);
}

}  // namespace
}  // namespace lanthorn::test
