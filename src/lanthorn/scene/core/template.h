#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lanthorn/base/arena.h"
#include "lanthorn/fileio/templates/template.h"
#include "lanthorn/scene/core/fcurve_type.h"
#include "lanthorn/scene/core/load_index.h"
#include "lanthorn/scene/core/owned.h"
#include "lanthorn/scene/core/parameter_table.h"
#include "lanthorn/scene/core/template_type.h"

namespace lanthorn {

class CSLAnimatableType;
class CSLCustomPSet;
class CSLFCurve;
class CSLModel;
class CSLScene;
class CSLUserDataBlob;

/// Base of every scene object. An object is bound to one template of the file and reads and writes its values in
/// place, through proxies; the template belongs to the parser's tree. Any object can carry custom parameter sets,
/// user-data blobs and f-curves.
class CSLTemplate : public Linkable, public CDYBCNode, public ThreadArenaStorage {
public:
    using EFCurveType = lanthorn::EFCurveType;
    using EFCurveInterpolationType = lanthorn::EFCurveInterpolationType;
    using ERotationOrder = lanthorn::ERotationOrder;

    /// The object takes the template's instance name. The scene must outlive it; the other two may be null.
    CSLTemplate(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source);
    ~CSLTemplate() override;

    virtual ETemplateType Type() const = 0;
    /// Makes the parts that the object needs and lacks.
    virtual int Fix();
    /// Copies names, counts and references into the template, before a write.
    virtual int Synchronize();

    TextView GetName() const { return Name(); }
    int SetName(TextView name) { return Name().SetText(name); }
    /// The name by which others refer to the object: from version 5.0 on, it is preceded by that of the nearest
    /// enclosing model without a primitive, unless that is a top-level model.
    virtual std::string GetQualifiedName() const;

    CSLScene* Scene() const { return m_scene; }
    /// Null for an object that has none, or no longer has one. Makes one that is owed.
    CdotQELTemplate* Template() const {
        CdotQELTemplate* const bound = m_template.Get();
        return bound ? bound : MakeOwedTemplate();
    }
    /// The model that the object belongs to; for a model, its parent.
    CSLModel* ParentModel() const { return m_parentModel.Get(); }
    int SetParentModel(CSLModel* model);
    /// A dotQEL file older than version 5.0.
    bool IsLegacyFile() const;

    /// Binds the members that mirror the template's parameters, one by one, to those of another template.
    /// 16 for a class that has no such members.
    virtual int ConnectProxies(CdotQELTemplate* source);

    /// The member that an animation path names, or null. The base knows `OwnParameters` and "set.parameter".
    virtual CSLAnimatableType* ParameterFromName(TextView path);
    /// The member that a curve of that type drives, or null; the name counts for `kParameter` only.
    virtual CSLAnimatableType* GetParameterForFCurve(EFCurveType type, TextView name);
    /// The name under which the object knows one of its proxies; the base knows none.
    virtual TextView ParameterNameFromProxy(const CSLAnimatableType* proxy);
    /// Asks the custom parameter sets alone.
    virtual CSLAnimatableType* CustomParameterFromName(TextView path) const;

    PointerRange<CSLFCurve> FCurves() const { return m_rare ? m_rare->fcurves.Items() : PointerRange<CSLFCurve>(); }
    int GetFCurveCount() const { return m_rare ? m_rare->fcurves.Count() : 0; }
    CSLFCurve* FindFCurve(EFCurveType type) const;
    CSLFCurve* FindFCurve(const CSLAnimatableType* parameter) const;
    /// By the name of the template parameter that the curve drives.
    CSLFCurve* FindParameterFCurve(TextView name) const;
    /// Binds a curve that was read from a file. Refuses when no member answers to it or that member has a curve.
    virtual CSLFCurve* ConnectFCurve(std::unique_ptr<CSLFCurve>&& curve);
    /// Null when no member answers to the name or type, or that member has a curve.
    virtual CSLFCurve* CreateFCurve(TextView name, EFCurveInterpolationType interpolation);
    CSLFCurve* CreateFCurve(EFCurveType type, EFCurveInterpolationType interpolation);
    /// 36 when there is none of that type.
    int RemoveFCurve(EFCurveType type);
    int ClearFCurves();
    /// Takes over another object's curve, still bound to what it was. Null when it is not that object's.
    CSLFCurve* TakeFCurve(CSLTemplate& owner, const CSLFCurve* curve);
    /// Sets every animated member to its value at that time, in frames.
    virtual int EvaluateFCurves(float time);

    PointerRange<CSLCustomPSet> GetCustomPSetList() const {
        return m_rare ? m_rare->customPSets.Items() : PointerRange<CSLCustomPSet>();
    }
    int GetCustomPSetCount() const { return m_rare ? m_rare->customPSets.Count() : 0; }
    CSLCustomPSet* FindCustomPSet(TextView name) const;
    CSLCustomPSet* ConnectCustomPSet(std::unique_ptr<CSLCustomPSet>&& set);
    CSLCustomPSet* AddCustomPSet();
    /// 16 for an index out of range, whereas a set that is not in the list is no failure.
    int RemoveCustomPSet(int index);
    int RemoveCustomPSet(const CSLCustomPSet* set);
    int ClearCustomPSets();

    /// A legacy file has no blobs: there, connecting and adding give null, and removing gives 2.
    PointerRange<CSLUserDataBlob> GetUserDataBlobList() const {
        return m_rare ? m_rare->blobs.Items() : PointerRange<CSLUserDataBlob>();
    }
    int GetUserDataBlobCount() const { return m_rare ? m_rare->blobs.Count() : 0; }
    CSLUserDataBlob* ConnectUserDataBlob(std::unique_ptr<CSLUserDataBlob>&& blob);
    CSLUserDataBlob* AddUserDataBlob();
    /// 16 for an index out of range, whereas a blob that is not in the list is no failure.
    int RemoveUserDataBlob(int index);
    int RemoveUserDataBlob(const CSLUserDataBlob* blob);
    int ClearUserDataBlobs();

    /// A `T` of the same model on a new template under this object's, or at the top level when this object has
    /// none. Null when the file's version lacks the type.
    template <typename T, typename... Arguments>
    std::unique_ptr<T> CreateChild(TextView typeName, Arguments&&... arguments) {
        CdotQELTemplate* source = AddChildTemplate(typeName);
        if (!source) return nullptr;
        return std::make_unique<T>(m_scene, ModelOfChildren(), source, std::forward<Arguments>(arguments)...);
    }
    /// The same, but when this object stands on a COLLADA element, the template goes into its extra technique.
    template <typename T>
    std::unique_ptr<T> CreateExtraChild(TextView typeName) {
        CdotQELTemplate* source = AddExtraChildTemplate(typeName);
        return source ? std::make_unique<T>(m_scene, ModelOfChildren(), source) : nullptr;
    }

    /// Makes the object the owner of its template, for one that stands outside the tree and is not written.
    void AdoptTemplate(std::unique_ptr<CdotQELTemplate> detached);
    /// Appends the templates that go when the object is removed: its own, and those of its parts that may lie
    /// elsewhere.
    virtual void ListTemplates(std::vector<CdotQELTemplate*>& templates) const;
    void DeleteTemplates();

protected:
    /// For a class that makes its template when it is first asked for, and owns it until it binds it: makes it
    /// when it is owed, and gives it while it is unbound. Null for every other object.
    virtual CdotQELTemplate* MakeOwedTemplate() const { return nullptr; }
    /// Names a template that is made that way as the constructor names the one that it is given.
    static void NameOwedTemplate(CdotQELTemplate& made);
    /// For the owed template once it goes into the tree, where it may be removed.
    void BindOwedTemplate(CdotQELTemplate& made) { m_template = &made; }
    /// The animatable members. With them the base answers `ParameterFromName` and `GetParameterForFCurve`.
    virtual ParameterTable OwnParameters() { return {}; }
    /// The parent model of what `CreateChild` makes.
    virtual CSLModel* ModelOfChildren() { return ParentModel(); }
    /// The template under which a new f-curve goes.
    virtual CdotQELTemplate* FCurveHost(bool createdByName) const;

    CdotQELTemplate* AddChildTemplate(TextView typeName);
    CdotQELTemplate* AddExtraChildTemplate(TextView typeName);
    /// Destroys a part together with its template. 36 for null, and when the template is not in the tree.
    int DiscardPart(std::unique_ptr<CSLTemplate> part);
    /// Does nothing without a template.
    void SetTemplateName(TextView instanceName);
    /// For objects that are written under their model's name while they have none.
    TextView NameOrModelName() const;
    /// For counts and names in parameters that the object keeps no proxy for. An absent one reads as 0 or null.
    int StoredInt(int index) const;
    void StoreInt(int index, int value);
    TextView StoredText(int index) const;
    void StoreText(int index, TextView text);

private:
    /// What most objects never have, made when first needed. The lists end in reverse order, before the template
    /// that the object may own.
    struct RareMembers {
        std::unique_ptr<CdotQELTemplate> detachedTemplate;
        OwnedList<CSLCustomPSet> customPSets;
        OwnedList<CSLUserDataBlob> blobs;
        OwnedList<CSLFCurve> fcurves;
        LoadIndex<const void*, CSLFCurve> fcurvesByValue;
    };

    RareMembers& Rare();
    CSLFCurve* AddFCurve(CSLAnimatableType* parameter, EFCurveType type, TextView name,
                         EFCurveInterpolationType interpolation);

    CSLScene* m_scene;
    Link<CSLModel> m_parentModel;
    Link<CdotQELTemplate> m_template;
    std::unique_ptr<RareMembers> m_rare;
};

}  // namespace lanthorn
