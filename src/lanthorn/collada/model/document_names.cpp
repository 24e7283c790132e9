/*
 * Collects the ids that a document has or is about to get, so that node ids can be chosen around
 * them. The constructor reserves those of elements, images and materials; `Claim` then hands out
 * what is left, and each id it returns is reserved at once.
 */
#include "lanthorn/collada/model/document_names.h"

#include "lanthorn/base/number_text.h"
#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/scene/appearance/base_material.h"
#include "lanthorn/scene/appearance/image_library.h"
#include "lanthorn/scene/appearance/material_library.h"

namespace lanthorn {

DocumentNames::DocumentNames(const CSLCOLLADAScene& scene) {
    if (scene.DocumentRoot()) ReserveIDsBelow(*scene.DocumentRoot());
    if (const CSLImageLibrary* images = scene.GetImageLibrary()) {
        for (const CSLImage* image : images->GetImageList()) ReserveFor(*image, image->ElementID());
    }
    if (!scene.GetMaterialLibrary()) return;

    const auto materials = scene.GetMaterialLibrary()->GetMaterialList();
    // Materials are entered by the id on their element and then by name, so one renamed from "red"
    // to "blue" is found under both.
    for (CSLBaseMaterial* material : materials) m_materials.Add(AttributeOf(material->Template(), "id"), material);
    for (CSLBaseMaterial* material : materials) {
        m_materials.Add(material->GetName(), material);
        ReserveFor(*material, Join(material->GetName()));
        Reserve(Join(material->GetName(), "_fx"));
    }
}

void DocumentNames::ReserveIDsBelow(const CdotQELTemplate& top) {
    for (const CdotQELTemplate* child : top.GetChildren()) {
        // Product elements are written without their attributes.
        if (child->IsNamed("technique") && AttributeOf(child, "profile") == "QEL") continue;
        if (const TextView id = AttributeOf(child, "id"); !id.empty() && !child->IsNamed("node")) Reserve(id);
        ReserveIDsBelow(*child);
    }
}

void DocumentNames::ReserveFor(const CSLTemplate& member, const std::string& id) {
    Reserve(id);
    if (AttributeOf(member.Template(), "id") != id) m_awaitedIDs.insert(id);
}

std::string DocumentNames::Claim(const std::string& wanted) {
    // With "arm" and "arm_1" taken, a first claim of "arm" gives "arm_2". The count is kept for
    // each wanted id, so the next claim goes on with "arm_3".
    std::string id = wanted;
    while (!Reserve(id)) id = Join(wanted, "_", FormatInt(++m_lastNumbers[wanted]));
    return id;
}

}  // namespace lanthorn
