// Animated COLLADA scenes with ten times the channels, or ten times the keys. Each should take ten times as long.
#include <memory>
#include <ostream>

#include "harness.h"
#include "inputs.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/scene/animation/mixer.h"
#include "lanthorn/scene/model/model.h"
#include "lanthorn/scene/transform/qel_transform.h"

namespace lanthorn::bench {
namespace {

struct Size {
    int channels;
    int keys;

    // Size{2'000, 10} becomes "2000x10", which keeps the files and the cases of different sizes
    // apart.
    std::string Name() const { return Join(std::to_string(channels), "x", std::to_string(keys)); }
};

void WriteAnimation(std::ostream& out, int number, int keyCount) {
    out << "<animation id=\"a" << number << "\"><source id=\"keys" << number << "\"><float_array>";
    for (int key = 0; key < keyCount; ++key) out << static_cast<float>(key) << ' ';
    out << R"(</float_array><technique_common><accessor><param type="float"/></accessor></technique_common></source>)"
        << "<sampler id=\"sampler" << number << "\">";
    // Both inputs name the one source, so the value of a key equals its time: key 3 has the value
    // 3 at time 3.
    for (const char* semantic : {"INPUT", "OUTPUT"}) {
        out << "<input semantic=\"" << semantic << "\" source=\"#keys" << number << "\"/>";
    }
    // The target has to match a node id and the sid of its translate element in AnimatedDocument:
    // channel 3 moves n3/move.X.
    out << "</sampler><channel source=\"#sampler" << number << "\" target=\"n" << number << "/move.X\"/></animation>\n";
}

/// Each channel has a node of its own, and every other one belongs to a clip.
std::string AnimatedDocument(Size size) {
    return GeneratedFile(Join("animated", size.Name(), ".dae"), [=](std::ostream& out) {
        out << "<?xml version=\"1.0\"?><COLLADA version=\"1.4.1\"><library_animation_clips><animation_clip "
               "id=\"clip\">";
        // The step of 2 puts a0, a2 and so on into the clip and leaves out the odd ones, which
        // Load and EditEveryCurve count on.
        for (int i = 0; i < size.channels; i += 2) out << "<instance_animation url=\"#a" << i << "\"/>\n";
        out << "</animation_clip></library_animation_clips><library_animations>\n";
        for (int i = 0; i < size.channels; ++i) WriteAnimation(out, i, size.keys);
        out << "</library_animations><library_visual_scenes><visual_scene id=\"world\">\n";
        for (int i = 0; i < size.channels; ++i) {
            out << "<node id=\"n" << i << "\"><translate sid=\"move\">0 0 0</translate></node>\n";
        }
        out << "</visual_scene></library_visual_scenes></COLLADA>\n";
    });
}

std::shared_ptr<CSLScene> Load(const std::string& path) {
    auto scene = std::make_shared<CSLCOLLADAScene>();
    Require(scene->Open(path) == kOk && scene->Read() == kOk, "the scene loads");
    // n1 is the first node whose animation is in no clip, so its curve must sit on the transform
    // itself. A size therefore needs at least 2 channels.
    Require(scene->FindModel("n1")->QELTransform()->GetFCurveCount() == 1, "the nodes are animated");
    return scene;
}

// Adds 1 to the first key of each curve. The document nests no nodes, so the root's children are
// enough for the curves outside the clip, and those of the clip are reached through the mixer of
// n0.
void EditEveryCurve(const CSLScene& scene) {
    for (const CSLModel* model : scene.Root()->GetChildrenList()) {
        for (CSLFCurve* curve : model->QELTransform()->FCurves()) ++curve->GetLinearKeyListPtr()->value;
    }
    for (CSLActionFCurve* curve : scene.FindModel("n0")->Mixer()->FindAction("clip")->GetAnimationList()) {
        ++curve->GetLinearKeyListPtr()->value;
    }
}

[[maybe_unused]] const bool kAdded = [] {
    for (const Size size : {Size{2'000, 10}, Size{20'000, 10}, Size{10, 20'000}, Size{10, 200'000}}) {
        // The file is made while the case is prepared. The timed part is the load, including the
        // release of the scene that Load returns.
        AddCase("COLLADA/load channels/" + size.Name(),
                [=] { return [path = AnimatedDocument(size)] { Load(path); }; });
        AddCase("COLLADA/edit and write channels/" + size.Name(), [=] {
            // The rounds share one scene that is loaded beforehand, so the edits add up from round
            // to round.
            return [scene = Load(AnimatedDocument(size))] {
                EditEveryCurve(*scene);
                Require(scene->Write(ScratchPath("written.dae")) == kOk, "the scene is written");
            };
        });
    }
    return true;
}();

}  // namespace
}  // namespace lanthorn::bench
