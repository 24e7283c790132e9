#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "lanthorn/scene/transform/qel_transform.h"

namespace lanthorn {

class CCOLLADATemplate;
class TransformStep;
struct ChainSlot;

/// The transform of a "node". Its template is the "QEL_Transform" of the node's extra technique, which holds only the
/// rotation order and "dyscaling": the members live in transform elements.
///
/// A new node has the whole chain of them. A node that was read keeps its own elements, until it is given a value
/// that these cannot hold; they then become part of a chain. Elements that did not convert to members stay in the
/// stack, and what the members add to them applies last. A stack made wholly of new steps is written instead of the
/// members.
class NodeTransform : public CSLQELTransform {
public:
    static constexpr const char* kProductName = "QEL_Transform";

    /// Both connect a new transform to a model that has a node. The values of this one are all 0, the scales too.
    static NodeTransform* AddChained(CSLModel& model);
    /// The identity, with an empty stack for the node's elements. The product is the node's "QEL_Transform", or
    /// null when its document has none: the transform then makes one of its own when its template is first asked
    /// for.
    static NodeTransform* AddForReading(CSLModel& model, CCOLLADATemplate* product);
    /// The transform of a node that has neither a product nor transform elements, and whose enclosing nodes had
    /// none either, as `AddForReading` and `FinishReading` would have left it at the end of the load.
    static NodeTransform* AddAsRead(CSLModel& model);
    /// Null when the model's transform is missing or of another class.
    static NodeTransform* Of(const CSLModel& model);

    /// On the product that the node lists, or else on one of its own, owed until it is first asked for.
    NodeTransform(CSLModel& model, CCOLLADATemplate* listed);
    ~NodeTransform() override;

    int Synchronize() override;

    /// Takes the element, one of the node's that is read, as the next step of the stack, which is then made with the
    /// steps when first asked for; the step's values have these names. False, with nothing changed, when the stack
    /// is made already, or the element needs its step at once.
    bool OweStep(CCOLLADATemplate& element, std::span<const CDYBCString> names);
    /// The step that was owed at that place, once it is made; null when it is gone. Makes it when it is owed.
    TransformStep* StepOwedAt(std::uint32_t index);
    /// Before anything moves the elements that they stand on.
    using CSLQELTransform::MakeOwedSteps;
    /// Converts the stack where that is possible. The matrices are computed when first asked for.
    void FinishReading();
    /// Lets go of the stack and of its animation targets. The elements stay, for a light to place itself with.
    void DropStack();
    /// See `PrepareAnimationTarget`. Does nothing for a proxy that is on no member's value.
    void PrepareAnimation(const CSLAnimatableType* proxy);
    /// Gives the curves, limits and steps the transform's own parent model.
    void PassModelToParts();

protected:
    /// The members are written before the elements that the node had, and so apply after them. New steps are
    /// written instead of the members.
    bool MembersFollowStack() const override { return StepsStandInNode(); }

private:
    using Values = std::array<CDYBCVector3D, kTransformMembers.size()>;
    using NotedValue = std::pair<ETransformMember, CDYBCVector3D>;
    struct OwedSteps : ThreadArenaStorage {
        /// The node's transform elements, from the first on, whose steps are owed, or were until they were made.
        std::uint32_t count = 0;
        /// Those steps once they are made, by their place, for the animation targets that find them.
        std::unique_ptr<Link<TransformStep>[]> made;
    };

    static NodeTransform* AddTo(CSLModel& model, CCOLLADATemplate* listed);

    CdotQELTemplate* MakeOwedTemplate() const override;
    void MakeOwedProduct() const;
    void MakeExtrasOn(CCOLLADATemplate& product) const;
    bool IsTemplateOwed() const override { return m_isProductOwed.load(std::memory_order_acquire); }
    /// Whether the document lacks the product, which is then the transform's own, made or owed.
    bool IsUnlisted() const { return m_unlisted || m_isProductOwed.load(std::memory_order_relaxed); }
    void ProvideDeferredAxes() override;
    void FillOwedStack(CSLQELPolymatricks& stack) const override;
    /// Calls `use` with each element whose step is owed, and the step's class, in their order.
    template <typename Use>
    void ForOwedElements(Use use) const;
    /// False when the owed steps do not convert, and then stay owed.
    bool ConvertOwedElements();

    CCOLLADATemplate* Node() const;
    Values GetValues() const;
    void NoteValuesRead();
    CDYBCVector3D ValueRead(ETransformMember member) const;
    std::uint32_t OwedStepCount() const { return m_owed ? m_owed->count : 0; }
    /// The members that have no element read from spare values, which are made when first needed. For a new transform.
    void BindToSpareValues();
    bool HasSpareValues() const { return m_spareValues || HasDeferredAxes(); }
    /// The transform element, of the node or of the chain, that holds the slot's member; null when none does.
    CCOLLADATemplate* ElementOfSlot(const ChainSlot& slot);

    bool OutgrowsElements();
    void BuildChain();
    void MoveIntoChain(CCOLLADATemplate& element, const ChainSlot& slot);
    void ListProduct();

    bool StepsStandInNode() const;
    void SynchronizeStack();
    void NameStep(TransformStep& step, CCOLLADATemplate& element, int index);

    /// Every node's transform is asked for its matrices and its two extra proxies, so they are held here rather than
    /// made apart.
    Parts m_heldParts;
    /// The template, while the document lacks it and it has nothing to tell, once it is made. The transform is
    /// bound to it only once the document lists it.
    mutable std::unique_ptr<CCOLLADATemplate> m_unlisted;
    /// Holds the members that have no element, once one of them is asked for; gone once there is a chain.
    std::unique_ptr<CdotQELTemplate> m_spareValues;
    /// Those of the values as read that differ from what a deferred member reads, which most nodes leave alone, and
    /// so have none of. Only the members that the chain undoes are noted, unless there were spare values: no other
    /// change that an element can hold outgrows the elements.
    std::unique_ptr<std::vector<NotedValue>> m_valuesRead;
    /// Made with the first step that is owed: most nodes that are read owe none.
    mutable std::unique_ptr<OwedSteps> m_owed;
    /// Before, every value read counts as zeros.
    bool m_hasValuesRead = false;
    ERotationOrder m_orderRead = ERotationOrder::kXYZ;
    /// The unlisted product, until it is made: most nodes that are read are never asked for it.
    mutable std::atomic<bool> m_isProductOwed{false};
};

}  // namespace lanthorn
