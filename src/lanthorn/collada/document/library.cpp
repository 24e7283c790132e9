/*
 * Hands out ids made of the library's kind and a running number, and finds or creates the first
 * visual scene. The numbers already in use are gathered in a single walk at the first request for
 * a name, so an id that others add after that is not noticed.
 */
#include "lanthorn/collada/document/library.h"

#include "lanthorn/base/number_text.h"
#include "lanthorn/collada/document/collada_scene.h"

namespace lanthorn {
namespace {

/// An id that only starts with a name counts too, since the ids of an element's parts are derived from its own.
void CollectNumbers(const CdotQELTemplate& top, TextView prefix, std::unordered_set<int>& numbers) {
    const TextView id = AttributeOf(&top, "id");
    if (id.starts_with(prefix)) numbers.insert(ParseInt(id.WithoutPrefix(prefix)));
    for (const CdotQELTemplate* child : top.GetChildren()) CollectNumbers(*child, prefix, numbers);
}

}  // namespace

CSLCOLLADALibrary::CSLCOLLADALibrary(TextView kind)
    : CCOLLADATemplate(Join(kNamePrefix, kind)), m_namePrefix(Join(kind, "_")) {
    SetWriteStyle(EWriteStyle::kNoID);
}

std::string CSLCOLLADALibrary::NextName() {
    // Starts at the parent, so that ids in its other children count too; a library without a
    // parent looks only through itself.
    if (!m_numbersInUse) CollectNumbers(GetParent() ? *GetParent() : *this, m_namePrefix, m_numbersInUse.emplace());
    while (m_numbersInUse->contains(m_nextNumber)) ++m_nextNumber;
    // With 0 and 2 in use, the first call gives number 1 and the second 3.
    return m_namePrefix + FormatInt(m_nextNumber++);
}

CCOLLADATemplate* CSLCOLLADALibrary::GetVisualScene(CSLCOLLADAScene& scene) {
    if (!IsNamed("library_visual_scenes")) return nullptr;
    CCOLLADATemplate* visualScene = Child("visual_scene");
    if (!visualScene) {
        visualScene = AddChild("visual_scene");
        scene.RegisterVisualScene(*visualScene);
        visualScene->AddAttribute("name", "untitled");
    }
    return visualScene;
}

}  // namespace lanthorn
