/*
 * Checks which elements of a node's transform are written, in what order and with what values. The
 * fixture builds the transform in one document; WrittenSlots writes that document and reads the
 * result into a second one, where WrittenValues then looks up single elements. A value changed
 * after a call to WrittenSlots therefore shows only after the next call. Elements are told apart
 * by their sid.
 */
#include "document.h"
#include "lanthorn/base/number_text.h"
#include "lanthorn/fileio/xml/collada_writer.h"

namespace lanthorn::test {
namespace {

using testing::ElementsAre;

/// A node with the identity in its 37 prepared elements, whose sids are their positions.
class TransformWriter : public testing::Test {
protected:
    TransformWriter() {
        CCOLLADATemplate& placeholder = *document.Root().AddChild("transforms");
        placeholder.SetWriteCallback(WriteCOLLADATransform);
        placeholder.SetOwnExtra(false);
        transform = placeholder.AddExtraChild("QEL_Transform");
        order = &transform->AddParameter("rotorder", "XYZ")->GetValue();
        document.parser.AddSkippedTemplate("extra");

        // The elements start as the identity: scales hold three ones, the rest zeros. A rotate has
        // four numbers, with the angle at index 3, as COLLADA lays it out.
        for (const char kind : std::string_view("TRRRRRRSRRRTRRRSTTRRRSRRRRRRSRRRSRRRT")) {
            CCOLLADATemplate& element = *transform->AddChild(kind == 'T'   ? "translate"
                                                             : kind == 'R' ? "rotate"
                                                                           : "scale");
            element.AddAttribute("sid", FormatInt(transform->GetChildren().GetCount() - 1));
            element.SetWriteCallback(WriteCOLLADANothing);
            for (int i = 0; i < (kind == 'R' ? 4 : 3); ++i) element.AddFloatParameter(nullptr, kind == 'S');
        }
    }

    CCOLLADATemplate& Slot(int slot) { return *transform->Children().at(slot); }
    void Set(int slot, int index, float value) { Slot(slot).Params().Item(index)->GetValue().SetNumber(value); }

    std::string WrittenSlots() {
        written.parser.Roots().Clear();
        EXPECT_EQ(written.Read(document.Write()), kOk);
        std::string slots;
        for (const CCOLLADATemplate* element : written.Root().Children()) slots += Join(" ", element->Attribute("sid"));
        // Drops the blank before the first sid. At least one element must have been written, as
        // substr(1) throws on an empty string.
        return slots.substr(1);
    }

    std::vector<float> WrittenValues(TextView slot) {
        for (const CCOLLADATemplate* element : written.Root().Children()) {
            if (element->Attribute("sid") == slot) return element->Floats();
        }
        return {};
    }

    Document document;
    Document written;
    CCOLLADATemplate* transform;
    TinyVariant* order;
};

TEST_F(TransformWriter, TheRotationThatAppliesFirstIsWrittenLast) {
    const std::pair<const char*, const char*> cases[] = {{"XYZ", "24 23 22"}, {"XZY", "23 24 22"}, {"YXZ", "24 22 23"},
                                                         {"YZX", "22 24 23"}, {"ZXY", "23 22 24"}, {"ZYX", "22 23 24"},
                                                         {"???", "24 23 22"}};
    for (const auto& [name, rotations] : cases) {
        order->SetText(name);
        EXPECT_EQ(WrittenSlots(), Join("16 ", rotations, " 28")) << name;
    }
}

TEST_F(TransformWriter, EachGroupBringsTheLaterOnes) {
    order->SetText("YZX");
    const std::string fromCompensation =
        "11 12 14 13 15 16 17 18 20 19 21 22 24 23 25 26 27 28 31 30 29 32 34 35 33 36";
    // Each case names the one number that leaves the identity and the slots that must then appear.
    // Slot 30 adds the rotations on both sides of scale 28; slot 13 brings everything from 11 to
    // 36.
    const struct {
        int slot;
        int index;
        std::string slots;
    } cases[] = {
        {30, 3, "16 22 24 23 25 26 27 28 31 30 29"},
        {21, 2, "16 17 18 20 19 21 22 24 23 28 32 34 35 33 36"},
        {13, 3, fromCompensation},
        {0, 1, "0 1 3 2 7 " + fromCompensation},
        {10, 3, "0 1 3 2 4 5 6 7 10 9 8 " + fromCompensation},
    };
    for (const auto& change : cases) {
        // Put back after the check, so that each case starts from the identity.
        const float identity = Slot(change.slot).Floats().at(change.index);
        Set(change.slot, change.index, 2);
        EXPECT_EQ(WrittenSlots(), change.slots) << change.slot;
        Set(change.slot, change.index, identity);
    }
    Slot(30).SetWriteFlags(kWriteEvenIfIdentity);
    EXPECT_EQ(WrittenSlots(), cases[0].slots);
}

// Slots 8 and 31 are undone by 4 and 27; slots 17, 19 and 21 by 36, 34 and 32. Angles and offsets
// change sign, and a scale becomes its reciprocal: 4 gives 0.25, while 0, which has none, gives 1.
TEST_F(TransformWriter, InverseElementsUndoTheirGroups) {
    Set(8, 3, 10);
    Set(17, 1, 3);
    Set(19, 3, 20);
    Set(21, 0, 4);
    Set(21, 1, 0);
    Set(31, 3, 30);
    // Called for its effect: it fills the document that WrittenValues reads.
    WrittenSlots();
    EXPECT_THAT(WrittenValues("4"), ElementsAre(0, 0, 0, -10));
    EXPECT_THAT(WrittenValues("27"), ElementsAre(0, 0, 0, -30));
    EXPECT_THAT(WrittenValues("32"), ElementsAre(0.25f, 1, 1));
    EXPECT_THAT(WrittenValues("34"), ElementsAre(0, 0, 0, -20));
    EXPECT_THAT(WrittenValues("36"), ElementsAre(0, -3, 0));
}

TEST_F(TransformWriter, AStackReplacesThePreparedElements) {
    // None of the prepared slots appear, not even the five that are written at the identity.
    // DY_Ambience is in the stack but yields no element, and the instance name becomes the sid,
    // with its ampersand escaped.
    CCOLLADATemplate& stack = *transform->AddChild("QEL_Polymatricks");
    for (const char* typeName : {"QEL_Shear", "DY_Ambience", "QEL_Translate"}) {
        CCOLLADATemplate::CreateFromSchema(stack, typeName, &document.parser)->SetInstanceName("a&b");
    }
    stack.Child("QEL_Shear")->Params().Find("angle")->GetValue().SetNumber(45);
    EXPECT_EQ(document.Write(),
              "<root>\n"
              "\t<skew sid=\"a&amp;b\">\n\t\t0 0 0 0 0 0 45 \n\t</skew>\n"
              "\t<translate sid=\"a&amp;b\">\n\t\t0 0 0 \n\t</translate>\n"
              "</root>\n");
}

// Each removal moves the next element into position 23, so the loop ends with 0 to 22 left. Of the
// five slots written at the identity, only 16 and 22 remain.
TEST_F(TransformWriter, MissingElementsAreLeftOut) {
    while (transform->GetChildren().Remove(23)) continue;
    EXPECT_EQ(WrittenSlots(), "16 22");
}

}  // namespace
}  // namespace lanthorn::test
