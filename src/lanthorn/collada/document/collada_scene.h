#pragma once

#include <vector>

#include "lanthorn/base/checked_cast.h"
#include "lanthorn/collada/animation/channel_table.h"
#include "lanthorn/collada/document/library.h"
#include "lanthorn/collada/document/sid_table.h"
#include "lanthorn/scene/core/scene.h"

namespace lanthorn {

class CSLCOLLADAEffectLibrary;
class ControllerTable;
class GeometryTable;

/// A scene whose objects stand on the elements of a COLLADA 1.4 document. It is used like a `CSLScene`; a new one
/// starts with `Create(1, 41, EFileFormat::kCOLLADA)`. Reading or creating any other format gives 4.
///
/// Every `Synchronize` of this flavour reuses or replaces what the document has, and never adds a second one, so a
/// loaded scene can be edited and written any number of times.
class CSLCOLLADAScene : public CSLScene {
public:
    CSLCOLLADAScene();
    ~CSLCOLLADAScene() override;

    int Clear() override;
    /// Completes the skeleton of the document: root, asset, scene-level objects, material and effect library.
    int Fix() override;
    /// Also arranges the document for writing, and drops a material or effect library that is empty; `Fix` brings
    /// that back.
    int Synchronize() override;
    int RegisterAllCallbacks() override;
    int PopulateScene() override;

    // These return what the scene has, and make it when there is none. They give null only without a document.

    CSLEnvelopeList* AddEnvelopeList() override;
    CSLImageLibrary* AddImageLibrary() override;
    CSLMaterialLibrary* AddMaterialLibrary();
    CSLCOLLADAEffectLibrary* AddEffectLibrary();

    virtual CSLCOLLADAEffectLibrary* GetEffectLibrary() const { return m_effectLibrary.Get(); }
    /// Refuses when the scene has one, or no parser.
    virtual CSLCOLLADAEffectLibrary* ConnectEffectLibrary(std::unique_ptr<CSLCOLLADAEffectLibrary>&& library);

    // The document. It exists from `Create` on, and from the start of `Read`; the operations below need it.

    /// The "COLLADA" element, or null.
    CCOLLADATemplate* DocumentRoot() const { return m_document.Get(); }
    /// The first library whose name contains the kind, so that "scenes" finds the visual scenes; else a new one.
    CSLCOLLADALibrary& GetLibrary(TextView kind);
    /// The "scene" element, which is made when there is none.
    CCOLLADATemplate& GetSceneElement() { return *m_document->FindOrAddChild("scene"); }
    /// Where top-level nodes go: the instanced visual scene as it was loaded, or else a first one.
    CCOLLADATemplate& GetVisualScene();
    /// The visual scene that the "scene" element instances or, without an instance, the first one; null when there is
    /// none. The nodes of any other stay in the document, but make no models. A URL with a path counts when it leads
    /// to the file that the parser has open.
    CCOLLADATemplate* InstancedVisualScene() const;
    CdotQELTemplate* AddDocumentExtra(std::unique_ptr<CdotQELTemplate> product);

    /// Names the visual scene and has the "scene" element instance it.
    void RegisterVisualScene(CCOLLADATemplate& visualScene);
    /// Gives a member of the library of that kind its id, and the parent an instance of it, which is returned.
    CCOLLADATemplate* RegisterInstance(CCOLLADATemplate& parent, CdotQELTemplate& instanced, TextView kind);
    /// Turns the element's first instance that has a URL into an "instance_" of that kind with this URL; its "#" may
    /// be left out. False when there is none.
    static bool RetargetInstance(CCOLLADATemplate& parent, TextView kind, TextView url);
    /// The same for the element of that id, among those that were given an instance here.
    bool RetargetInstance(TextView id, TextView kind, TextView url);

    /// The parent of the models of the nodes in "library_nodes". They are shown where instances name them, and are no
    /// top-level models of the scene. Null when the document has no such nodes.
    CSLModel* NodeLibrary() const { return m_nodeLibrary.Get(); }
    /// Makes it when there is none.
    CSLModel& AddNodeLibrary();
    /// The descendants of the root and those of the node library.
    std::vector<CSLModel*> NodeModels() const;

    GeometryTable& Geometries() { return *m_geometries; }
    ControllerTable& Controllers() { return *m_controllers; }

    // Animation targets. The lookups give the first match, or null.

    void AddSID(CSLTemplate* owner, TextView sid, TextView member, CSLAnimatableType* parameter, EFCurveType type,
                TextView parameterName) override;
    const SidRecord* FindSID(const CSLTemplate* owner, TextView target) const { return m_sids.Find(owner, target); }
    /// By the name of the record's owner or of that one's model.
    const SidRecord* FindSIDByName(TextView name, TextView target) const { return m_sids.FindByName(name, target); }
    const SidRecord* FindSIDByProxy(const CSLAnimatableType* proxy) const { return m_sids.FindByProxy(proxy); }
    TextView GetParameterNameByProxy(const CSLAnimatableType* proxy) const;
    void ClearSIDs() { m_sids.Clear(); }
    SidTable& SIDs() { return m_sids; }
    ChannelTable& Channels() { return m_channels; }

    AnimationTarget FindAnimationTarget(const CSLTemplate& owner, TextView target) const override;
    std::unique_ptr<CSLFCurve> MakeFCurve(CSLTemplate& owner, CdotQELTemplate* host, EFCurveType type,
                                          EFCurveInterpolationType interpolation,
                                          CSLAnimatableType& parameter) override;

protected:
    std::unique_ptr<CSLModel> MakeRoot() override;

private:
    /// False when the parser's tree is no single COLLADA document.
    bool AdoptDocument();
    void AdoptLibraries();

    void FixSceneInfo();
    void FixFileInfo(bool isNewDocument);
    void FixAmbience();
    void FixCoordinateSystem();

    /// Puts every template where a document allows it, and leaves out what only the scene needs.
    void ArrangeDocument();
    void RemoveEmptyLibraries();

    Link<CCOLLADATemplate> m_document;
    OwnedSlot<CSLCOLLADAEffectLibrary> m_effectLibrary;
    OwnedSlot<CSLModel> m_nodeLibrary;
    /// What `InstancedVisualScene` gave when the document was loaded, from the file that it was loaded from.
    Link<CCOLLADATemplate> m_loadedVisualScene;
    std::vector<Link<CCOLLADATemplate>> m_instancingElements;
    SidTable m_sids;
    std::unique_ptr<GeometryTable> m_geometries;
    ChannelTable m_channels;
    std::unique_ptr<ControllerTable> m_controllers;
};

/// The scene of an object of the COLLADA flavour. Throws `std::bad_cast` for an object of any other scene.
inline CSLCOLLADAScene& COLLADASceneOf(const CSLTemplate& object) {
    return CheckedCast<CSLCOLLADAScene>(*object.Scene());
}

/// The template of an object as an element; null when it has none, or a plain one.
inline CCOLLADATemplate* ElementOf(const CSLTemplate* object) {
    return object ? AsElement(object->Template()) : nullptr;
}

}  // namespace lanthorn
