#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lanthorn/base/name_table.h"
#include "lanthorn/fileio/parser/parser.h"
#include "lanthorn/scene/core/message_handler.h"
#include "lanthorn/scene/core/name_map.h"
#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/loader/template_callbacks.h"

namespace lanthorn {

class CSLAmbience;
class CSLAngle;
class CSLCoordinateSystem;
class CSLEnvelopeList;
class CSLFileInfo;
class CSLFog;
class CSLImageLibrary;
class CSLMaterialLibrary;
class CSLSceneInfo;
class ModelIndex;

/// One scene: the parser with the template tree of its file, and the objects that stand on those templates.
///
/// To read, call `Open` and `Read`; to start from nothing, `Create`. `Write` may follow any number of times, and
/// after `Close` the scene can be used again. Operations that need a parser give 4 without one, and those that
/// make one give 4 when there is one.
///
/// When memory runs out, `Open`, `Read` and `Write` report it as a fatal error and give 4. After `Open` or `Read` the
/// scene is then as after `Close`; after `Write` it is as it was, and no incomplete file is left.
class CSLScene {
public:
    CSLScene();
    CSLScene(const CSLScene&) = delete;
    CSLScene& operator=(const CSLScene&) = delete;
    virtual ~CSLScene();

    /// Parses the file into templates; no object is made yet. A failure leaves the scene without a parser.
    int Open(TextView fileName);
    /// Builds the objects from the templates, in place of any that exist. 45 when the objects' templates then nest
    /// deeper than a file may.
    int Read();
    /// Whether `Read` is running.
    bool IsLoading() const { return m_isLoading; }
    int Create(int major, int minor, EFileFormat format);
    /// Also writes the file, still empty, and remembers its name for `Write`. Registers no callbacks.
    int Create(TextView fileName, int major, int minor, EFileFormat format);
    /// Takes over a parser that holds a tree already. Does nothing when the scene has one.
    int AttachParser(std::unique_ptr<CQELParser>&& parser);
    /// The file is not touched when `Synchronize` fails. The scene's own file name stays.
    virtual int Write(TextView fileName);
    virtual int Write();
    int Close();
    /// Destroys the objects and leaves the templates.
    virtual int Clear();

    /// Makes the root model and the scene-level objects that every scene has, where they are missing.
    virtual int Fix();
    virtual int Synchronize();

    CQELParser* Parser() const { return m_parser.get(); }
    const CDYBCString& FileName() const { return m_fileName; }
    bool IsCOLLADA() const;
    /// A COLLADA scene has the features of every version.
    bool IsVersionAtLeast(int major, int minor) const;

    /// For warnings about what a file holds.
    CSLMessageHandler* MessageHandler() { return &m_messageHandler; }
    /// For files that cannot be opened or parsed; the trace output until it is set. Both go to the parsers that the
    /// scene makes from now on.
    void SetParserMessageCallback(CQELParser::MessageCallback callback);
    void SetParserTemplateHook(CQELParser::TemplateHook hook);

    /// The parent of the top-level models. It has no name and no transform.
    CSLModel* Root() const { return m_root.Get(); }
    CSLFileInfo* FileInfo() const { return m_fileInfo.Get(); }
    CSLSceneInfo* SceneInfo() const { return m_sceneInfo.Get(); }
    CSLCoordinateSystem* CoordinateSystem() const { return m_coordinateSystem.Get(); }
    CSLAngle* Angle() const { return m_angle.Get(); }
    CSLAmbience* Ambience() const { return m_ambience.Get(); }
    CSLMaterialLibrary* GetMaterialLibrary() const { return m_materialLibrary.Get(); }
    /// These three are null unless the file has them or they were added.
    CSLFog* Fog() const { return m_fog.Get(); }
    CSLEnvelopeList* EnvelopeList() const { return m_envelopeList.Get(); }
    CSLImageLibrary* GetImageLibrary() const { return m_imageLibrary.Get(); }

    /// Each refuses when the scene has such an object already, or no parser.
    CSLFileInfo* ConnectFileInfo(std::unique_ptr<CSLFileInfo>&& info);
    CSLSceneInfo* ConnectSceneInfo(std::unique_ptr<CSLSceneInfo>&& info);
    CSLCoordinateSystem* ConnectCoordinateSystem(std::unique_ptr<CSLCoordinateSystem>&& system);
    CSLAngle* ConnectAngle(std::unique_ptr<CSLAngle>&& angle);
    CSLAmbience* ConnectAmbience(std::unique_ptr<CSLAmbience>&& ambience);
    virtual CSLMaterialLibrary* ConnectMaterialLibrary(std::unique_ptr<CSLMaterialLibrary>&& library);
    CSLFog* ConnectFog(std::unique_ptr<CSLFog>&& fog);
    CSLEnvelopeList* ConnectEnvelopeList(std::unique_ptr<CSLEnvelopeList>&& list);
    /// Also refuses before version 3.60.
    CSLImageLibrary* ConnectImageLibrary(std::unique_ptr<CSLImageLibrary>&& library);

    /// Null where connecting would be refused.
    CSLFog* AddFog();
    virtual CSLEnvelopeList* AddEnvelopeList();
    virtual CSLImageLibrary* AddImageLibrary();
    /// 36 when there is none, except for the image library.
    int RemoveFog();
    int RemoveEnvelopeList();
    int RemoveImageLibrary();

    /// The first model of that name, parents before their children; never the root. See also `ModelIndex`.
    CSLModel* FindModel(TextView name) const;
    /// The same among the descendants of one model.
    CSLModel* FindModelBelow(const CSLModel& ancestor, TextView name) const;
    /// The parameter that a path such as "arm.kine.local.posx" or "PlayControl.Rate" names, or null.
    CSLAnimatableType* FindParameter(TextView path) const;
    /// 36 when the path names nothing.
    int GetParameterValue(TextView path, float* value) const;
    int SetParameterValue(TextView path, float value);
    /// Adds to each count the number of references to the object at the same index. `type` says which to count:
    /// `kMaterial`, those of global materials and of legacy meshes' lists, or `kModel`, the models themselves.
    int CountReferences(std::span<const CSLTemplate* const> objects, std::span<int> counts, ETemplateType type) const;

    /// Whether the file's version defines the type.
    bool HasTemplateType(TextView typeName) const { return m_parser && m_parser->FindDefinition(typeName); }
    /// A new, empty template of that type under `host`, or at the top level when that is null. Null when the file's
    /// version lacks the type.
    CdotQELTemplate* AddTemplate(TextView typeName, CdotQELTemplate* host);
    /// Takes the template out of the tree; null when it is not in it.
    std::unique_ptr<CdotQELTemplate> DetachTemplate(CdotQELTemplate* member);
    /// Takes the template out of the tree and destroys it; 36 when it is not in it.
    int RemoveTemplate(CdotQELTemplate* member);
    /// The same for many, in one pass over each list. One may lie inside another.
    void RemoveTemplates(std::span<CdotQELTemplate* const> members);
    /// Removes the objects together with their templates.
    template <typename T>
    static int ClearTemplateArray(OwnedList<T>& objects) {
        return objects.Clear();
    }
    /// Makes the template the last child of `host`, or the last at the top level; 36 when it is not in the tree.
    /// While the loader walks the tree, moves wait until it is done, so that it meets each template once.
    int MoveTemplate(CdotQELTemplate* member, CdotQELTemplate* host);

    /// Replaces any record of that name. The registry outlives `Close`.
    int RegisterCallback(TextView typeName, SLTemplateCallbacks callbacks);
    /// Null when the name is not registered.
    SLTemplateCallbacks* GetCallbacks(TextView typeName);
    /// 36 when the name is not registered.
    int UnregisterCallback(TextView typeName);
    int ClearCallbacks();
    /// Registers the readers of all templates that the file's version has.
    virtual int RegisterAllCallbacks();

    /// Walks the template tree, makes what is missing, and resolves the references between the objects.
    virtual int PopulateScene();
    int ReadTemplateRecursively(CdotQELTemplate& source, SLLoadContext& context);
    /// Each runs one kind of callback in the order of the registered names, until one fails.
    int ExecutePreLoadCallbacks(SLLoadContext& context);
    int ExecutePostLibraryCallbacks(SLLoadContext& context);
    int ExecutePostLoadCallbacks(SLLoadContext& context);
    /// Whether an object may spend that much memory on data that the file asks for without holding it. A few bytes
    /// can ask for megabytes, again and again, so one load has one allowance. Always true outside a load.
    bool AllowPadding(std::size_t bytes);

    // Where objects behave differently in a COLLADA scene, they ask the scene.

    struct AnimationTarget {
        CSLAnimatableType* parameter = nullptr;
        EFCurveType type = EFCurveType::kParameter;
        TextView name;
    };

    /// Registers a member as the target "sid.member" of animation channels. A dotQEL scene has no such targets.
    virtual void AddSID(CSLTemplate* owner, TextView sid, TextView member, CSLAnimatableType* parameter,
                        EFCurveType type, TextView parameterName);
    /// What `AddSID` registered for that owner under that target; without a parameter when there is nothing.
    virtual AnimationTarget FindAnimationTarget(const CSLTemplate& owner, TextView target) const;
    /// A curve for one of the owner's members, not yet connected to it. In dotQEL its template goes under `host`.
    virtual std::unique_ptr<CSLFCurve> MakeFCurve(CSLTemplate& owner, CdotQELTemplate* host, EFCurveType type,
                                                  EFCurveInterpolationType interpolation, CSLAnimatableType& parameter);

protected:
    /// The root model that `Read` starts from.
    virtual std::unique_ptr<CSLModel> MakeRoot();
    /// Reads the templates in order until one fails, then carries out the moves that were asked for meanwhile.
    int ReadTemplates(std::span<CdotQELTemplate* const> templates, SLLoadContext& context);

    OwnedSlot<CSLModel> m_root;
    OwnedSlot<CSLFileInfo> m_fileInfo;
    OwnedSlot<CSLSceneInfo> m_sceneInfo;
    OwnedSlot<CSLCoordinateSystem> m_coordinateSystem;
    OwnedSlot<CSLAngle> m_angle;
    OwnedSlot<CSLAmbience> m_ambience;
    OwnedSlot<CSLMaterialLibrary> m_materialLibrary;
    OwnedSlot<CSLFog> m_fog;
    OwnedSlot<CSLEnvelopeList> m_envelopeList;
    OwnedSlot<CSLImageLibrary> m_imageLibrary;

private:
    friend class ModelIndex;

    struct TemplateMove {
        Link<CdotQELTemplate> member;
        Link<CdotQELTemplate> host;
    };

    void MakeParser();
    int StartParser(int major, int minor, EFileFormat format, const char* operation);
    /// Gives the parser up again when the status is a failure.
    int KeepParserIf(int status);
    int ParseFile(TextView fileName);
    int WriteFile(TextView fileName);
    void ReportFileError(TextView label, TextView advice) const;
    /// Reports that memory ran out in the operation and returns 4. It cannot fail itself.
    int ReportOutOfMemory(const char* operation) noexcept;
    int OpenFile(TextView fileName);
    int ReadScene();

    template <typename T>
    T* ConnectGlobal(OwnedSlot<T>& slot, std::unique_ptr<T>&& object);
    template <typename T>
    T* AddGlobal(OwnedSlot<T>& slot, TextView typeName);

    CdotQELTemplates* ChildrenOf(CdotQELTemplate* host) const;
    void ApplyMoves(std::span<const TemplateMove> moves);

    int ReadChildren(CdotQELTemplate& source, SLLoadContext& context);
    /// The children of a template whose reader made that object, with it as their parent, and then the callback
    /// after them.
    int ReadChildrenOfObject(CdotQELTemplate& source, CSLTemplate& object, const SLTemplateCallbacks& record,
                             SLLoadContext& context);
    int ExecuteCallbacks(SLTemplateCallbacks::LoadStep SLTemplateCallbacks::*kind, const char* kindName,
                         SLLoadContext& context);

    std::unique_ptr<CQELParser> m_parser;
    CDYBCString m_fileName = "";
    CSLMessageHandler m_messageHandler;
    CQELParser::MessageCallback m_parserMessageCallback = CQELParser::TraceMessage;
    CQELParser::TemplateHook m_parserTemplateHook;
    /// In the order of the names, in which the load steps run.
    std::map<std::string, SLTemplateCallbacks, std::less<>> m_callbacks;
    /// The same records, found in constant time for each template. The names view the keys of `m_callbacks`.
    NameTable<SLTemplateCallbacks> m_callbacksByName;
    /// Present while the loader walks the tree.
    std::optional<std::vector<TemplateMove>> m_waitingMoves;
    std::size_t m_paddingLeft = 0;
    bool m_isLoading = false;
    const ModelIndex* m_modelIndex = nullptr;
};

std::unique_ptr<CSLScene> CreateScene();

/// While it lives, the scene finds models by name in constant time, as they were named when it was made. For code
/// that resolves many names or paths in a row.
class ModelIndex {
public:
    explicit ModelIndex(CSLScene& scene);
    ModelIndex(const ModelIndex&) = delete;
    ModelIndex& operator=(const ModelIndex&) = delete;
    ~ModelIndex();

    CSLModel* Find(TextView name) const { return m_models.Find(name); }

private:
    CSLScene& m_scene;
    const ModelIndex* m_outer;
    NameMap<CSLModel> m_models;
};

}  // namespace lanthorn
