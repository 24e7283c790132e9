// The life of a scene: opening, creating, writing and closing, and its scene-level objects.
#include "lanthorn/scene/core/scene.h"

#include <new>

#include "lanthorn/base/arena.h"
#include "lanthorn/base/trace.h"
#include "lanthorn/scene/animation/fcurve.h"
#include "lanthorn/scene/appearance/image_library.h"
#include "lanthorn/scene/appearance/material_library.h"
#include "lanthorn/scene/core/sync_steps.h"
#include "lanthorn/scene/geometry/envelope.h"
#include "lanthorn/scene/globals/conventions.h"
#include "lanthorn/scene/globals/environment.h"
#include "lanthorn/scene/globals/file_info.h"
#include "lanthorn/scene/globals/scene_info.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {

std::unique_ptr<CSLScene> CreateScene() {
    return std::make_unique<CSLScene>();
}

CSLScene::CSLScene() = default;

// The slots are declared before `m_parser`, and members are destroyed in reverse order. Without
// this call the templates would go before the objects that stand on them. No override can run
// here, as the derived part is already gone.
CSLScene::~CSLScene() {
    CSLScene::Clear();
}

int CSLScene::Open(TextView fileName) {
    if (m_parser) return kFailed;
    try {
        return OpenFile(fileName);
    } catch (const std::bad_alloc&) {
        // When memory ran out before the parser was stored, `Close` finds none and does nothing.
        Close();
        return ReportOutOfMemory("CSLScene::Open");
    }
}

// The callbacks depend on the file's version, so they are registered only after the parse. The
// name is stored last, so a failed open keeps the earlier one.
int CSLScene::OpenFile(TextView fileName) {
    MakeParser();
    m_parser->SetTemplateHook(m_parserTemplateHook);

    int status = ParseFile(fileName);
    if (status == kOk) status = TraceFailure(RegisterAllCallbacks(), "CSLScene::RegisterAllCallbacks");
    if (status == kOk) m_fileName.SetText(fileName);
    return KeepParserIf(status);
}

// A failure returns without closing the file; `OpenFile` then gives up the whole parser through
// `KeepParserIf`.
int CSLScene::ParseFile(TextView fileName) {
    m_parser->SetIOMode(EIOMode::kRead);
    // The status serves as the condition, which relies on `kOk` being zero.
    if (const int status = TraceFailure(m_parser->Open(fileName), "CQELParser::Open")) {
        ReportFileError("Error accessing file: ", "Verify that the file exists, and is readable.");
        return status;
    }

    int status = TraceFailure(m_parser->Read(), "CQELParser::Read");
    // A read that returns `kOk` may still have left an error in the parser, so both are asked
    // before the tree is accepted.
    if (status == kOk) status = TraceFailure(m_parser->GetError(), "CSLScene::Open");
    if (status != kOk) {
        ReportFileError("Error reading file: ", "File may be corrupted. Try re-exporting.");
        return status;
    }
    return TraceFailure(m_parser->Close(), "CQELParser::Close");
}

// Reports through the parser, so it must run before `KeepParserIf` destroys that.
void CSLScene::ReportFileError(TextView label, TextView advice) const {
    m_parser->ReportSeparator();
    m_parser->ReportFileMessage(label, EParserMessageLevel::kError);
    m_parser->ReportMessage(advice, EParserMessageLevel::kError);
    m_parser->ReportSeparator();
}

int CSLScene::Read() {
    if (!m_parser) return kFailed;
    try {
        return ReadScene();
    } catch (const std::bad_alloc&) {
        // Objects may have changed templates by then, so the tree goes too.
        m_isLoading = false;
        // A list left behind would make a later `MoveTemplate` queue its move instead of carrying
        // it out.
        m_waitingMoves.reset();
        Close();
        return ReportOutOfMemory("CSLScene::Read");
    }
}

// A failing status, unlike running out of memory, leaves the parser and the objects made so far in
// place. The loading flag is lowered here for either status; when an exception passes through,
// `Read` lowers it.
int CSLScene::ReadScene() {
    Clear();
    // A load makes many objects, most of them small.
    const Arena::ThreadScope arena;
    m_root.Replace(MakeRoot());
    m_isLoading = true;
    const int status = PopulateScene();
    m_isLoading = false;
    if (status != kOk) return TraceFailure(status, "CSLScene::PopulateScene");
    // The load gives each model its transform and visibility, so the tree can be a level deeper than the file, and
    // what is read must be written.
    return TraceFailure(m_parser->CheckNesting(), "CQELParser::CheckNesting");
}

// Both `ReadScene` and `Fix` get their root here, so an override changes the two alike.
std::unique_ptr<CSLModel> CSLScene::MakeRoot() {
    return std::make_unique<CSLModel>(this, nullptr, nullptr);
}

// The order matters: the version decides which readers are registered and which template types
// `Fix` can find. A failure at any step drops the parser and what `Fix` has made.
int CSLScene::Create(int major, int minor, EFileFormat format) {
    if (m_parser) return kFailed;
    int status = StartParser(major, minor, format, "CSLScene::Create");
    if (status == kOk) status = TraceFailure(RegisterAllCallbacks(), "CSLScene::RegisterAllCallbacks");
    if (status == kOk) status = TraceFailure(Fix(), "CSLScene::Fix");
    return KeepParserIf(status);
}

int CSLScene::Create(TextView fileName, int major, int minor, EFileFormat format) {
    if (m_parser) return kFailed;
    int status = StartParser(major, minor, format, "CSLScene::Open");
    if (status == kOk) status = WriteFile(fileName);
    // Runs after the file is written, so the default templates exist in the scene but reach the
    // file only with a later `Write`.
    if (status == kOk) status = TraceFailure(Fix(), "CSLScene::Fix");
    if (status == kOk) m_fileName.SetText(fileName);
    return KeepParserIf(status);
}

// When the scene has a parser already, nothing is moved from the argument, and the caller still
// owns the one it passed.
int CSLScene::AttachParser(std::unique_ptr<CQELParser>&& parser) {
    if (m_parser) return kOk;
    if (!parser) return kBadArgument;
    m_parser = std::move(parser);
    m_parser->SetMessageCallback(m_parserMessageCallback);
    m_parser->SetTemplateHook(m_parserTemplateHook);

    const int status = TraceFailure(RegisterAllCallbacks(), "CSLScene::RegisterAllCallbacks");
    // Gives the `Write` without arguments a name to use, since an attached parser comes without
    // one.
    if (status == kOk) m_fileName = "NoName";
    return status;
}

// The scene keeps its own copy of the callback, so the setting outlives `Close` and reaches the
// next parser too.
void CSLScene::MakeParser() {
    m_parser = std::make_unique<CQELParser>();
    m_parser->SetMessageCallback(m_parserMessageCallback);
}

// `operation` is only the name that the trace shows. If the version is refused the new parser is
// still in place, so callers must pass the status on to `KeepParserIf`.
int CSLScene::StartParser(int major, int minor, EFileFormat format, const char* operation) {
    MakeParser();
    m_parser->SetFormat(format);
    return TraceFailure(m_parser->SetVersion(major, minor), operation);
}

// Hands the status back unchanged, so it can end a chain of steps.
int CSLScene::KeepParserIf(int status) {
    if (status != kOk) Close();
    return status;
}

// Synchronizing comes first because the parser writes templates, not objects; changes that the
// objects still hold would otherwise be missing from the file.
int CSLScene::Write(TextView fileName) {
    if (!m_parser) return kFailed;
    try {
        const int status = Synchronize();
        return status == kOk ? WriteFile(fileName) : status;
    } catch (const std::bad_alloc&) {
        // Closes only the parser's file. The scene's own `Close` would throw away the templates
        // and objects that the caller may want to write again.
        m_parser->Close();
        return ReportOutOfMemory("CSLScene::Write");
    }
}

// Goes through the virtual overload, so a derived class that overrides the named `Write` is used
// here as well. `Close` leaves `m_fileName` as it is.
int CSLScene::Write() {
    return Write(m_fileName);
}

int CSLScene::WriteFile(TextView fileName) {
    m_parser->SetIOMode(EIOMode::kWrite);
    if (const int status = TraceFailure(m_parser->Open(fileName), "CQELParser::Open")) return status;
    const int written = TraceFailure(m_parser->Write(), "CQELParser::Write");
    // The file is closed even when writing failed, and the write's status then wins over that of
    // closing.
    const int closed = m_parser->Close();
    return written == kOk ? TraceFailure(closed, "CQELParser::Close") : written;
}

// The trace goes first because the message handler may itself need memory. A second `bad_alloc`
// must be caught inside, since one that left a `noexcept` function would end the program.
int CSLScene::ReportOutOfMemory(const char* operation) noexcept {
    DYTrace("ERROR : %s\n", operation);
    try {
        m_messageHandler.ReportMessage(EMessageLevel::kFatalError, "Out of memory");
    } catch (const std::bad_alloc&) {
        // The trace has said it.
    }
    return kFailed;
}

// The objects go before the parser because they stand on its templates. The registered callbacks
// and the file name stay.
int CSLScene::Close() {
    if (!m_parser) return kFailed;
    Clear();
    m_parser.reset();
    return kOk;
}

// `ReadScene` relies on the templates staying, as it clears and then builds anew from the same
// tree. A new scene-level slot must be added here and in `Synchronize`.
int CSLScene::Clear() {
    m_ambience = {};
    m_angle = {};
    m_coordinateSystem = {};
    m_envelopeList = {};
    m_fileInfo = {};
    m_fog = {};
    m_materialLibrary = {};
    m_sceneInfo = {};
    m_root = {};
    m_imageLibrary = {};
    return kOk;
}

// Can be repeated without harm: slots that are filled are left alone. Without a parser only the
// root is made.
int CSLScene::Fix() {
    // Must come first, because `AddGlobal` passes the root to the objects it makes.
    if (!m_root) m_root.Replace(MakeRoot());
    AddGlobal(m_fileInfo, "DY_FileInfo");
    // Null when the scene has its timing already, so the defaults below never overwrite values
    // read from a file.
    if (CSLSceneInfo* info = AddGlobal(m_sceneInfo, "DY_Scene")) {
        info->SetTimingType(CSLSceneInfo::ETimingType::kFrames);
        info->SetStart(1);
        info->SetEnd(100);
        info->SetFrameRate(CSLSceneInfo::kDefaultFrameRate);
    }
    AddGlobal(m_coordinateSystem, "DY_CoordinateSystem");
    AddGlobal(m_angle, "DY_Angle");
    AddGlobal(m_ambience, "DY_Ambience");
    AddGlobal(m_materialLibrary, "DY_MaterialLibrary");
    return kOk;
}

int CSLScene::Synchronize() {
    return SyncSteps()
        .Then(m_root, "CSLModel::Synchronize")
        .Then(m_materialLibrary, "CSLMaterialLibrary::Synchronize")
        .Then(m_ambience, "CSLAmbience::Synchronize")
        .Then(m_angle, "CSLAngle::Synchronize")
        .Then(m_coordinateSystem, "CSLCoordinateSystem::Synchronize")
        .Then(m_envelopeList, "CSLEnvelopeList::Synchronize")
        .Then(m_fileInfo, "CSLFileInfo::Synchronize")
        .Then(m_sceneInfo, "CSLSceneInfo::Synchronize")
        .Then(m_fog, "CSLFog::Synchronize")
        .Then(m_imageLibrary, "CSLImageLibrary::Synchronize")
        .Status();
}

bool CSLScene::IsCOLLADA() const {
    return m_parser && m_parser->GetFormat() == EFileFormat::kCOLLADA;
}

// Pairs compare the major number first: 4.0 passes a test for 3.60 although 0 is less than 60,
// while 3.50 fails it.
bool CSLScene::IsVersionAtLeast(int major, int minor) const {
    if (!m_parser) return false;
    return IsCOLLADA() ||
           std::pair(m_parser->GetMajorVersion(), m_parser->GetMinorVersion()) >= std::pair(major, minor);
}

void CSLScene::SetParserMessageCallback(CQELParser::MessageCallback callback) {
    m_parserMessageCallback = std::move(callback);
}

void CSLScene::SetParserTemplateHook(CQELParser::TemplateHook hook) {
    m_parserTemplateHook = std::move(hook);
}

template <typename T>
T* CSLScene::ConnectGlobal(OwnedSlot<T>& slot, std::unique_ptr<T>&& object) {
    // Without a parser nothing takes the object, so it stays with the caller's pointer.
    return m_parser ? slot.Connect(std::move(object)) : nullptr;
}

template <typename T>
T* CSLScene::AddGlobal(OwnedSlot<T>& slot, TextView typeName) {
    // Tested before `AddTemplate` is called, so a refused request leaves no stray template in the
    // tree.
    if (slot || !m_parser) return nullptr;
    return slot.Connect(std::make_unique<T>(this, Root(), AddTemplate(typeName, nullptr)));
}

CSLFileInfo* CSLScene::ConnectFileInfo(std::unique_ptr<CSLFileInfo>&& info) {
    return ConnectGlobal(m_fileInfo, std::move(info));
}

CSLSceneInfo* CSLScene::ConnectSceneInfo(std::unique_ptr<CSLSceneInfo>&& info) {
    return ConnectGlobal(m_sceneInfo, std::move(info));
}

CSLCoordinateSystem* CSLScene::ConnectCoordinateSystem(std::unique_ptr<CSLCoordinateSystem>&& system) {
    return ConnectGlobal(m_coordinateSystem, std::move(system));
}

CSLAngle* CSLScene::ConnectAngle(std::unique_ptr<CSLAngle>&& angle) {
    return ConnectGlobal(m_angle, std::move(angle));
}

CSLAmbience* CSLScene::ConnectAmbience(std::unique_ptr<CSLAmbience>&& ambience) {
    return ConnectGlobal(m_ambience, std::move(ambience));
}

CSLMaterialLibrary* CSLScene::ConnectMaterialLibrary(std::unique_ptr<CSLMaterialLibrary>&& library) {
    return ConnectGlobal(m_materialLibrary, std::move(library));
}

CSLFog* CSLScene::ConnectFog(std::unique_ptr<CSLFog>&& fog) {
    return ConnectGlobal(m_fog, std::move(fog));
}

CSLEnvelopeList* CSLScene::ConnectEnvelopeList(std::unique_ptr<CSLEnvelopeList>&& list) {
    return ConnectGlobal(m_envelopeList, std::move(list));
}

CSLImageLibrary* CSLScene::ConnectImageLibrary(std::unique_ptr<CSLImageLibrary>&& library) {
    // The version test is also false without a parser. A COLLADA scene passes it whatever its
    // numbers.
    return IsVersionAtLeast(3, 60) ? ConnectGlobal(m_imageLibrary, std::move(library)) : nullptr;
}

CSLFog* CSLScene::AddFog() {
    return Fixed(AddGlobal(m_fog, "DY_Fog"));
}

CSLEnvelopeList* CSLScene::AddEnvelopeList() {
    return Fixed(AddGlobal(m_envelopeList, "DY_EnvelopeList"));
}

CSLImageLibrary* CSLScene::AddImageLibrary() {
    // For an older version this stops before a template or an object is made.
    return IsVersionAtLeast(3, 60) ? AddGlobal(m_imageLibrary, "QEL_ImageLibrary") : nullptr;
}

int CSLScene::RemoveFog() {
    return m_fog.Remove();
}

int CSLScene::RemoveEnvelopeList() {
    return m_envelopeList.Remove();
}

int CSLScene::RemoveImageLibrary() {
    // The argument is the status for an empty slot, so removing a library that is not there counts
    // as success.
    return m_imageLibrary.Remove(kOk);
}

void CSLScene::AddSID(CSLTemplate* /*owner*/, TextView /*sid*/, TextView /*member*/, CSLAnimatableType* /*parameter*/,
                      EFCurveType /*type*/, TextView /*parameterName*/) {}

// The default result has a null `parameter`, which tells the caller that nothing is registered.
CSLScene::AnimationTarget CSLScene::FindAnimationTarget(const CSLTemplate& /*owner*/, TextView /*target*/) const {
    return {};
}

// The template is already in the tree when the curve is returned, though the curve is not yet
// connected. When the version has no "DY_FCurve" the result is null and the tree is unchanged.
std::unique_ptr<CSLFCurve> CSLScene::MakeFCurve(CSLTemplate& owner, CdotQELTemplate* host, EFCurveType type,
                                                EFCurveInterpolationType interpolation,
                                                CSLAnimatableType& /*parameter*/) {
    CdotQELTemplate* source = AddTemplate("DY_FCurve", host);
    return source ? std::make_unique<CSLFCurve>(this, owner.ParentModel(), source, type, interpolation) : nullptr;
}

}  // namespace lanthorn
