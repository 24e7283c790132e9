#include "lanthorn/collada/document/kept_references.h"

#include "lanthorn/scene/custom/custom_pset.h"

namespace lanthorn {
namespace {

constexpr const char* kURLParameter = "URI";

}  // namespace

void KeepReference(CSLTemplate& holder, TextView setName, TextView url) {
    CSLCustomPSet* set = holder.AddCustomPSet();
    if (!set) return;
    set->SetName(setName);
    // The template is known by this name even if the set is gone before it is synchronized.
    set->Template()->SetInstanceName(setName);
    CSLVariantParameter* parameter = set->AddParameter();
    parameter->SetName(kURLParameter);
    parameter->SetValue(TinyVariant::String(url));
}

TextView KeptReferenceURL(const CSLTemplate& holder, TextView setName) {
    const CSLCustomPSet* set = holder.FindCustomPSet(setName);
    return set && set->Template() ? set->Template()->Params().Value(kURLParameter).Text() : nullptr;
}

}  // namespace lanthorn
