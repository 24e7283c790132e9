// Writes the transform of a node as COLLADA's transformation elements.
#include <algorithm>
#include <array>

#include "lanthorn/base/status.h"
#include "lanthorn/fileio/parser/parser.h"
#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/fileio/xml/collada_writer.h"
#include "lanthorn/fileio/xml/xml_text.h"

namespace lanthorn {
namespace {

struct StackStep {
    std::string_view typeName;
    std::string_view elementName;
};

constexpr StackStep kStackSteps[] = {{"QEL_Translate", "translate"}, {"QEL_Rotate", "rotate"},
                                     {"QEL_Scale", "scale"},         {"QEL_Shear", "skew"},
                                     {"QEL_Lookat", "lookat"},       {"QEL_Matrix", "matrix"}};

// Writes the steps in the order of the children, which is the order in which they combine. The
// tags stand one level further out than the values between them.
void WriteStack(TokenWriter& out, const CdotQELTemplate& stack, int level) {
    for (const CdotQELTemplate* step : stack.GetChildren()) {
        const auto* kind = std::ranges::find(kStackSteps, std::string_view(step->TypeName()), &StackStep::typeName);
        // A child whose type is not in the table is passed over, and the steps after it are still
        // written.
        if (kind == std::end(kStackSteps)) continue;

        out.Indent(level - 1).Text(
            Join("<", kind->elementName, " sid=\"", EscapeXMLAttribute(step->InstanceName()), "\">\n"));
        out.Indent(level);
        for (const CdotQELParam* param : step->Params()) out.SchemaFloat(param->GetValue().AsFloat()).Char(' ');
        out.Char('\n').Indent(level - 1).Text("</").Text(kind->elementName).Text(">\n");
    }
}

/// A stack without steps says nothing, and so does not hide the chain.
const CdotQELTemplate* FindStack(const CdotQELTemplate& transform) {
    for (const CdotQELTemplate* stack : transform.FindChildren("QEL_Polymatricks")) {
        if (stack->GetChildren().GetCount() > 0) return stack;
    }
    return nullptr;
}

/// The axes of a group of rotations as they are written: outermost, and so applied last, first.
using Axes = std::array<int, 3>;

// Also serves as the plain list of the three axes where their order does not matter, as in
// `Rotates` and `Moves`.
constexpr Axes kXYZ = {2, 1, 0};

struct RotationOrder {
    std::string_view name;
    Axes axes;
};

// Each row is its name read backwards, with x, y and z as 0, 1 and 2: "YZX" backwards is x, z, y,
// hence {0, 2, 1}.
constexpr RotationOrder kRotationOrders[] = {{"XYZ", kXYZ},      {"XZY", {1, 2, 0}}, {"YXZ", {2, 0, 1}},
                                             {"YZX", {0, 2, 1}}, {"ZXY", {1, 0, 2}}, {"ZYX", {0, 1, 2}}};

// A name that matches no row exactly, be it empty or in lower case, counts as "XYZ".
Axes AxesOf(std::string_view orderName) {
    const auto* order = std::ranges::find(kRotationOrders, orderName, &RotationOrder::name);
    return order != std::end(kRotationOrders) ? order->axes : kXYZ;
}

Axes Reversed(Axes axes) {
    return {axes[2], axes[1], axes[0]};
}

/// The prepared elements of a "QEL_Transform". One that is missing is not written.
class ChainWriter {
public:
    // Keeps a reference to the children of `transform`, which must therefore outlive the writer.
    ChainWriter(CQELParser& parser, const CdotQELTemplate& transform, int level)
        : m_parser(parser),
          m_elements(transform.GetChildren()),
          m_axes(AxesOf(transform.Params().Value("rotorder").Text())),
          m_level(level) {}

    /// A reader tells the groups apart by the length of the chain, so each one brings the later ones with it.
    void Write() {
        // Each flag includes the one before it, so a group that is needed switches on the later
        // ones. A compensation translation of 5 sets `compensation`, `pivot` and `orientation` but
        // not `neutralPose`; a pivot translation alone sets only `pivot`.
        const bool neutralOrientation = Rotates(kNeutralOrientation);
        const bool neutralPose = neutralOrientation || Moves(kNeutralT, kNeutralR, kNeutralS);
        const bool compensation = neutralPose || Moves(kCompensationT, kCompensationR, kCompensationS);
        const bool pivot = compensation || Moves(kPivotT, kPivotR, kPivotS);
        // Follows `compensation` and not `pivot`, so a pivot alone does not bring the scaling
        // orientation with it.
        const bool orientation = compensation || Rotates(kOrientation);

        if (neutralPose) {
            WriteElement(kNeutralT);
            WriteRotations(kNeutralR, m_axes);
            WriteScale(kNeutralS, neutralOrientation, kNeutralOrientation, kInverseNeutralOrientation);
        }
        if (compensation) WriteGroup(kCompensationT, kCompensationR, kCompensationS);
        // Translation, rotation and scale depend on no flag: they are written whenever their
        // elements exist, even as identities.
        WriteElement(kTranslation);
        if (pivot) WriteGroup(kPivotT, kPivotR, kPivotS);
        WriteRotations(kRotation, m_axes);
        WriteScale(kScale, orientation, kOrientation, kInverseOrientation);
        if (pivot) WriteInversePivot();
    }

private:
    /// Positions among the children. Rotations take three, about x, y and z.
    enum Slot {
        // The numbers run in the order in which `Write` puts out the groups; only the axes within
        // a group of rotations may be written in another order. An axis is added to the first slot
        // of its group, so the y rotation of the pivot is 18 + 1 = 19.
        kNeutralT = 0,
        kNeutralR = 1,
        kInverseNeutralOrientation = 4,
        kNeutralS = 7,
        kNeutralOrientation = 8,
        kCompensationT = 11,
        kCompensationR = 12,
        kCompensationS = 15,
        kTranslation = 16,
        kPivotT = 17,
        kPivotR = 18,
        kPivotS = 21,
        kRotation = 22,
        kInverseOrientation = 25,
        kScale = 28,
        kOrientation = 29,
        kInversePivotS = 32,
        kInversePivotR = 33,
        kInversePivotT = 36,
    };
    /// The value of a rotation that follows its axis.
    static constexpr int kAngle = 3;

    // A missing element reads as 0, even for a scale, whose identity is 1. `Differs` and
    // `WriteInversePivot` each allow for that.
    float Get(int slot, int index) const {
        const CdotQELTemplate* element = m_elements.Item(slot);
        return element ? element->Params().Value(index).AsFloat() : 0;
    }

    // Does nothing when the element or the parameter is missing; it never creates one.
    void Set(int slot, int index, float value) {
        CdotQELTemplate* element = m_elements.Item(slot);
        if (CdotQELParam* param = element ? element->Params().Item(index) : nullptr) param->GetValue().SetNumber(value);
    }

    // A missing element never differs, though `Get` gives 0 for it. The comparison is exact, and
    // the write flag makes even an identity count as a difference.
    bool Differs(int slot, int index, float identity) const {
        const CdotQELTemplate* element = m_elements.Item(slot);
        return element && (Get(slot, index) != identity || (element->GetWriteFlags() & kWriteEvenIfIdentity));
    }

    // Only the angle decides: a rotation by 0 is an identity about any axis.
    bool Rotates(Slot rotations) const {
        return std::ranges::any_of(kXYZ, [&](int axis) { return Differs(rotations + axis, kAngle, 0); });
    }

    bool Moves(Slot translation, Slot rotations, Slot scale) const {
        return Rotates(rotations) || std::ranges::any_of(kXYZ, [&](int axis) {
                   return Differs(translation, axis, 0) || Differs(scale, axis, 1);
               });
    }

    void WriteElement(int slot) {
        if (CdotQELTemplate* element = m_elements.Item(slot)) WriteCOLLADAElementAndEnd(m_parser, *element, m_level);
    }

    void WriteRotations(Slot rotations, Axes axes) {
        for (const int axis : axes) WriteElement(rotations + axis);
    }

    // The inverse of a product takes the inverse factors in the opposite order: z, y, x is undone
    // by -x, -y, -z. Only the angles are set, so each inverse element must already hold the same
    // axis as its counterpart for the two to cancel.
    void WriteInverseRotations(Slot inverse, Slot rotations, Axes axes) {
        for (const int axis : axes) Set(inverse + axis, kAngle, -Get(rotations + axis, kAngle));
        WriteRotations(inverse, Reversed(axes));
    }

    void WriteGroup(Slot translation, Slot rotations, Slot scale) {
        WriteElement(translation);
        WriteRotations(rotations, m_axes);
        WriteElement(scale);
    }

    /// A scaling orientation is in the order XYZ whatever the rotation order is.
    void WriteScale(Slot scale, bool isOriented, Slot orientation, Slot inverse) {
        // The scale stands between the inverse orientation and the orientation, so it acts along
        // the turned axes. The two must be written together, or a rotation would be left over.
        if (isOriented) WriteInverseRotations(inverse, orientation, kXYZ);
        WriteElement(scale);
        if (isOriented) WriteRotations(orientation, kXYZ);
    }

    // Undoes translation, rotation, scale in the order scale, rotation, translation. A pivot scale
    // of 2 gives 0.5 and a translation of 5 gives -5.
    void WriteInversePivot() {
        for (const int axis : kXYZ) {
            const float scale = Get(kPivotS, axis);
            // A scale of 0 has no reciprocal, so 1 is written. This also covers a pivot scale that
            // is missing and reads as 0.
            Set(kInversePivotS, axis, scale == 0 ? 1 : 1 / scale);
            Set(kInversePivotT, axis, -Get(kPivotT, axis));
        }
        WriteElement(kInversePivotS);
        WriteInverseRotations(kInversePivotR, kPivotR, m_axes);
        WriteElement(kInversePivotT);
    }

    CQELParser& m_parser;
    const CdotQELTemplates& m_elements;
    Axes m_axes;
    int m_level;
};

}  // namespace

// Writes nothing for `source` itself, only the transform kept in its extra technique. Having none
// is not an error.
int WriteCOLLADATransform(CQELParser& parser, CdotQELTemplate& source, int level) {
    const CCOLLADATemplate* placeholder = AsElement(&source);
    const CCOLLADATemplate* technique = placeholder ? placeholder->FindExtraTechnique() : nullptr;
    const CdotQELTemplate* transform = technique ? technique->GetChildren().Find("QEL_Transform") : nullptr;
    if (!transform) return kOk;

    // A stack with steps takes the place of the whole chain; the two are never both written.
    if (const CdotQELTemplate* stack = FindStack(*transform)) {
        WriteStack(parser.Output(), *stack, level);
    } else {
        // Writing the chain stores the computed inverses in the children of the transform, so the
        // tree is changed although `transform` is const.
        ChainWriter(parser, *transform, level).Write();
    }
    return kOk;
}

}  // namespace lanthorn
