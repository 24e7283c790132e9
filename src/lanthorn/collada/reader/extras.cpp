#include "lanthorn/collada/reader/extras.h"

#include <algorithm>

#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/custom/custom_pset.h"
#include "lanthorn/scene/custom/user_data.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {
namespace {

bool IsForeignTechnique(const CCOLLADATemplate& element) {
    const TextView profile = element.Attribute("profile");
    return element.IsNamed("technique") && !profile.IsNull() && profile != "QEL";
}

/// The blob of a technique that the document has. The technique carries the bytes, so the blob's own template is not
/// written, and it is left alone for as long as they do not change.
class ForeignTechnique : public CSLUserDataBlob {
public:
    ForeignTechnique(CSLTemplate& owner, CdotQELTemplate* storage, CCOLLADATemplate& technique)
        : CSLUserDataBlob(owner.Scene(), owner.ParentModel(), storage, &owner), m_technique(&technique) {
        SetName(Join(kForeignProfile, technique.Attribute("profile")));
        const std::string bytes = TechniqueBytes();
        GetDataProxy().Resize(static_cast<int>(bytes.size()));
        std::copy_n(bytes.begin(), GetDataSize(), GetData());
    }

    int Synchronize() override {
        if (!m_technique) return CSLUserDataBlob::Synchronize();
        const std::string_view bytes(reinterpret_cast<const char*>(GetData()), GetDataSize());
        if (bytes == TechniqueBytes()) return kOk;

        std::unique_ptr<CCOLLADATemplate> edited = ParseTechnique();
        if (!edited) return kFailed;
        m_technique = ReplaceTechnique(*m_technique.Get(), std::move(edited));
        return kOk;
    }

    void ListTemplates(std::vector<CdotQELTemplate*>& templates) const override {
        if (!m_technique) return;
        // COLLADA allows no empty "extra".
        CdotQELTemplate* extra = m_technique->GetParent();
        templates.push_back(extra->GetChildren().GetCount() == 1 ? extra : m_technique.Get());
    }

private:
    std::string TechniqueBytes() const {
        CDYBCString text;
        m_technique->ToString(text);
        return std::string(text.View()) + '\0';
    }

    Link<CCOLLADATemplate> m_technique;
};

void ReadForeignTechnique(CCOLLADATemplate& technique, CSLTemplate& object) {
    auto storage = CdotQELTemplate::Create();
    storage->InitFromSchema("QEL_UserDataBlob", object.Scene()->Parser());
    auto blob = std::make_unique<ForeignTechnique>(object, storage.get(), technique);
    blob->AdoptTemplate(std::move(storage));
    object.ConnectUserDataBlob(std::move(blob));
}

void ReadCustomPSets(const CCOLLADATemplate& top, CSLTemplate& object) {
    for (CdotQELTemplate* entry : top.GetChildren()) {
        CCOLLADATemplate* child = AsElement(entry);
        if (!child) continue;
        if (child->IsNamed("QEL_CustomPSet")) {
            // By this child a set tells an element as it was parsed from one that has been read before.
            if (!child->Params().Find("propagation")) child->FindOrAddChild("propagation");
            auto* model = dynamic_cast<CSLModel*>(&object);
            object.ConnectCustomPSet(
                std::make_unique<CSLCustomPSet>(object.Scene(), model ? model : object.ParentModel(), child));
        } else if (child->GetChildren().GetCount() > 0 && !child->IsNamed("node") &&
                   !child->IsNamed("profile_COMMON") && !IsForeignTechnique(*child)) {
            ReadCustomPSets(*child, object);
        }
    }
}

}  // namespace

void ReadExtras(CCOLLADATemplate& element, CSLTemplate& object) {
    // Most elements have neither a set nor an extra, which holds its techniques, among their children.
    const auto mayHold = [](const CdotQELTemplate* child) {
        return child->GetChildren().GetCount() > 0 || child->IsNamed("QEL_CustomPSet");
    };
    const CdotQELTemplates& children = element.GetChildren();
    if (std::none_of(children.begin(), children.end(), mayHold)) return;
    ReadCustomPSets(element, object);
    for (const CCOLLADATemplate* extra : element.Children("extra")) {
        for (CCOLLADATemplate* technique : extra->Children()) {
            if (IsForeignTechnique(*technique)) ReadForeignTechnique(*technique, object);
        }
    }
}

}  // namespace lanthorn
