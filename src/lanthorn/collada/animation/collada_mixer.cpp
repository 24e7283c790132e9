/*
 * Maps a mixer and its actions to a COLLADA document. Both factories go through Create, which
 * takes the mixer template found at the model's node or makes one with the write callback it was
 * given. Synchronize later turns on the writing of a template that has gained content. Each action
 * stands on a clip element, which it hands on to the curves it adds, while the curves' own
 * templates stay outside the document.
 */
#include "lanthorn/collada/animation/collada_mixer.h"

#include <algorithm>

#include "lanthorn/base/number_text.h"
#include "lanthorn/base/trace.h"
#include "lanthorn/collada/animation/collada_fcurve.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/product_elements.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/fileio/xml/collada_writer.h"

namespace lanthorn {
namespace {

constexpr TextView kMixerType = "QEL_Mixer";

/// It stands among the node's own children until it is first written.
CdotQELTemplate* FindMixerTemplate(const CCOLLADATemplate& node, const CQELParser& parser) {
    // The node's own children come first, and the extra technique is searched only when they have
    // none.
    CdotQELTemplate* found = node.GetChildren().Find(kMixerType);
    const CCOLLADATemplate* technique = node.FindExtraTechnique();
    if (!found && technique) found = technique->GetChildren().Find(kMixerType);
    if (AsElement(found)) ReadProductElement(*AsElement(found), parser);
    return found;
}

// Children or a single flag that is true make the mixer worth writing. Flags that are all false
// count as blank, and so does a template without parameters.
bool IsBlank(const CdotQELTemplate& mixer) {
    const auto isSet = [](const CdotQELParam* flag) { return flag->GetValue().AsBool(); };
    return mixer.GetChildren().GetCount() == 0 && std::none_of(mixer.Params().begin(), mixer.Params().end(), isSet);
}

}  // namespace

CSLCOLLADAAction::CSLCOLLADAAction(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source)
    : CSLAction(scene, parent, source) {
    if (const TextView id = AttributeOf(source, "id"); !id.IsNull()) SetName(id);
}

int CSLCOLLADAAction::Fix() {
    COLLADASceneOf(*this).GetLibrary("animation_clips");
    return kOk;
}

int CSLCOLLADAAction::Synchronize() {
    // An action that stands on no element has no clip to enter, but the base class still
    // synchronizes it.
    if (CCOLLADATemplate* clip = ElementOf(this)) COLLADASceneOf(*this).Channels().EnterClip(*clip);
    return TraceFailure(CSLAction::Synchronize(), "CSLCOLLADAAction::Synchronize");
}

CSLActionFCurve* CSLCOLLADAAction::AddFCurve(EFCurveInterpolationType interpolation) {
    auto storage = CdotQELTemplate::Create();
    storage->InitFromSchema("DY_FCurve", Scene()->Parser());
    auto curve =
        std::make_unique<CSLCOLLADAActionFCurve>(Scene(), ParentModel(), storage.get(), interpolation, ElementOf(this));
    // The constructor has taken the raw pointer before this move, which hands the same template
    // over to the curve. Moving first would leave storage.get() null.
    curve->AdoptTemplate(std::move(storage));
    return ConnectAnimation(std::move(curve));
}

float CSLCOLLADAAction::GetTime(TextView attribute) const {
    return ParseFloat(AttributeOf(Template(), attribute));
}

void CSLCOLLADAAction::SetTime(TextView attribute, float time) {
    // Without an element the new time is dropped, and GetTime goes on reading what the template
    // has.
    if (CCOLLADATemplate* clip = ElementOf(this)) clip->SetAttribute(attribute, FormatSchemaFloat(time));
}

std::unique_ptr<CSLCOLLADAMixer> CSLCOLLADAMixer::CreateFor(CSLModel& model) {
    return Create(model, WriteTemplateAsCOLLADA);
}

std::unique_ptr<CSLCOLLADAMixer> CSLCOLLADAMixer::CreateForLoadedClips(CSLModel& model) {
    return Create(model, WriteCOLLADANothing);
}

std::unique_ptr<CSLCOLLADAMixer> CSLCOLLADAMixer::Create(CSLModel& model, TemplateWriter writerIfNew) {
    CSLScene* scene = model.Scene();
    CCOLLADATemplate* node = NodeOf(&model);
    // A template that is found keeps its own write callback, since writerIfNew is meant for a
    // fresh one.
    if (CdotQELTemplate* found = node ? FindMixerTemplate(*node, *scene->Parser()) : nullptr) {
        return std::make_unique<CSLCOLLADAMixer>(scene, &model, found);
    }

    auto fresh = CdotQELTemplate::Create();
    fresh->InitFromSchema(kMixerType, scene->Parser());
    fresh->SetWriteCallback(writerIfNew);
    auto mixer = std::make_unique<CSLCOLLADAMixer>(scene, &model, fresh.get());
    // Exactly one owner takes the fresh template: the node's children when there is a node,
    // otherwise the mixer. In the first case the mixer only points to it.
    if (node) {
        node->GetChildren().Add(std::move(fresh));
    } else {
        mixer->AdoptTemplate(std::move(fresh));
    }
    return mixer;
}

int CSLCOLLADAMixer::Synchronize() {
    // This must come before the scene is written, or flags set on a mixer made for loaded clips
    // would be lost. Nothing here switches the callback back once the mixer is blank again.
    if (Template() && !IsBlank(*Template())) Template()->SetWriteCallback(WriteTemplateAsCOLLADA);
    return CSLMixer::Synchronize();
}

void CSLCOLLADAMixer::ListTemplates(std::vector<CdotQELTemplate*>& templates) const {
    CSLMixer::ListTemplates(templates);
    for (const CSLAction* action : GetActionList()) action->ListTemplates(templates);
}

CSLAction* CSLCOLLADAMixer::AddAction() {
    CCOLLADATemplate* clip = COLLADASceneOf(*this).GetLibrary("animation_clips").AddChild("animation_clip");
    clip->AddAttribute("start", "1");
    clip->AddAttribute("end", "100");
    return ConnectAction(std::make_unique<CSLCOLLADAAction>(Scene(), ParentModel(), clip));
}

}  // namespace lanthorn
