#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/geometry/envelope.h"
#include "lanthorn/scene/globals/conventions.h"
#include "lanthorn/scene/globals/environment.h"
#include "lanthorn/scene/globals/file_info.h"
#include "lanthorn/scene/globals/scene_info.h"
#include "lanthorn/scene/loader/readers.h"

namespace lanthorn {
namespace {

template <typename T, auto kConnect>
CSLTemplate* ReadIntoScene(CdotQELTemplate& source, SLLoadContext& context) {
    return context.Attach(context.Make<T>(source), &context.scene, kConnect);
}

/// Warns about a second template of the type, whose children are then read as if it were not there.
template <typename T, auto kConnect>
CSLTemplate* ReadOnce(CdotQELTemplate& source, SLLoadContext& context) {
    CSLTemplate* object = ReadIntoScene<T, kConnect>(source, context);
    if (!context.IsUnconnected(object)) return object;
    context.Report(EMessageLevel::kWarning, Join(source.TypeName(), " already defined.").c_str());
    return nullptr;
}

CSLTemplate* ReadFileInfo(CdotQELTemplate& source, SLLoadContext& context) {
    CSLTemplate* info = ReadOnce<CSLFileInfo, &CSLScene::ConnectFileInfo>(source, context);
    if (info) context.Report(EMessageLevel::kInfo, "A FileInfo was created");
    return info;
}

/// The file's reader takes start and end for a timing word in any case, so the scene takes the word so too, spelt
/// as files have it. A word that is not exactly one of the names is a sign of a file that another tool wrote.
void AcceptTimingWord(CSLSceneInfo& info, const SLLoadContext& context) {
    const std::string word = Join(info.GetTimingWord());
    if (CSLSceneInfo::kTimingNames.ToEnum(word)) return;
    const std::optional<CSLSceneInfo::ETimingType> timing = CSLSceneInfo::kTimingNames.ToEnumIgnoringCase(word);
    if (timing) info.SetTimingType(*timing);
    const std::string warning = timing ? Join("DY_Scene timing ", word, " read as ", info.GetTimingWord(), ".")
                                       : Join("DY_Scene timing ", word, " is neither SECONDS nor FRAMES.");
    context.Report(EMessageLevel::kWarning, warning.c_str());
}

CSLTemplate* ReadSceneInfo(CdotQELTemplate& source, SLLoadContext& context) {
    auto* info = static_cast<CSLSceneInfo*>(ReadOnce<CSLSceneInfo, &CSLScene::ConnectSceneInfo>(source, context));
    if (!info) return nullptr;
    context.Report(EMessageLevel::kInfo, "A DY_Scene was created");
    AcceptTimingWord(*info, context);
    return info;
}

CSLTemplate* ReadEnvelope(CdotQELTemplate& source, SLLoadContext& context) {
    CSLEnvelope* envelope = context.Attach(context.Make<CSLEnvelope>(source), context.ParentAs<CSLEnvelopeList>(),
                                           &CSLEnvelopeList::ConnectEnvelope);
    if (context.IsUnconnected(envelope)) return nullptr;
    context.AddPending("DY_Envelope", envelope, [envelope](SLLoadContext& loaded) {
        envelope->SetEnvelopedModel(loaded.FindModel(envelope->StoredEnvelopedName()));
        envelope->SetDeformer(loaded.FindModel(envelope->StoredDeformerName()));
    });
    return envelope;
}

constexpr TemplateReaderRow kReaders[] = {
    {"DY_FileInfo", ESince::k30, ReadFileInfo},
    {"DY_Scene", ESince::k30, ReadSceneInfo},
    {"DY_Angle", ESince::k30, ReadOnce<CSLAngle, &CSLScene::ConnectAngle>},
    {"DY_Ambience", ESince::k30, ReadIntoScene<CSLAmbience, &CSLScene::ConnectAmbience>},
    {"DY_CoordinateSystem", ESince::k30, ReadIntoScene<CSLCoordinateSystem, &CSLScene::ConnectCoordinateSystem>},
    {"DY_Fog", ESince::k30, ReadIntoScene<CSLFog, &CSLScene::ConnectFog>},
    {"DY_EnvelopeList", ESince::k30, ReadIntoScene<CSLEnvelopeList, &CSLScene::ConnectEnvelopeList>},
    {"DY_Envelope", ESince::k30, ReadEnvelope, EResolve::kAfterLoad},
};

}  // namespace

TemplateReaders GlobalReaders() {
    return kReaders;
}

}  // namespace lanthorn
