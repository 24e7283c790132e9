/*
 * Stores the sizes and counts of user data in their templates, and turns blobs that hold a foreign
 * technique back into COLLADA elements. For such a blob, synchronizing parses the bytes, gathers
 * the techniques of the same name and profile around the owner's element, and replaces the one
 * whose position matches the blob's rank among its namesakes. The order of the owner's blob list
 * therefore decides which technique each blob replaces.
 */
#include "lanthorn/scene/custom/user_data.h"

#include "lanthorn/fileio/xml/collada_template.h"

namespace lanthorn {
namespace {

/// The children of the element's "extra" that have the name and the profile of `technique`, in document order.
std::vector<CCOLLADATemplate*> FindCounterparts(const CCOLLADATemplate& element, const CCOLLADATemplate& technique) {
    // Stops at the nearest element with an "extra" of its own, or at the topmost one, so the
    // counterparts can belong to an ancestor.
    const CCOLLADATemplate* holder = &element;
    while (!holder->GetOwnExtra() && holder->ParentElement()) holder = holder->ParentElement();

    std::vector<CCOLLADATemplate*> found;
    for (const CCOLLADATemplate* extra : holder->Children("extra")) {
        for (CCOLLADATemplate* candidate : extra->Children(technique.TypeName())) {
            if (candidate->Attribute("profile") == technique.Attribute("profile")) found.push_back(candidate);
        }
    }
    return found;
}

}  // namespace

CSLUserDataBlob::CSLUserDataBlob(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, CSLTemplate* owner)
    : CSLTemplate(scene, parent, source),
      m_data(ParameterOrAppended(source, kData, "Data", EVariantType::kUByteArray)),
      m_owner(owner) {}

int CSLUserDataBlob::Synchronize() {
    const int status = CSLTemplate::Synchronize();
    StoreInt(kSize, GetDataSize());
    // Stays null without an owner, or when the owner's template is no COLLADA element; the blob is
    // then left as plain bytes and that counts as success.
    CCOLLADATemplate* element = m_owner ? AsElement(m_owner->Template()) : nullptr;
    const int restored = element && GetName().Contains(kForeignProfile) ? RestoreTechnique(*element) : kOk;
    return status != kOk ? status : restored;
}

std::unique_ptr<CCOLLADATemplate> CSLUserDataBlob::ParseTechnique() const {
    const std::string_view bytes(reinterpret_cast<const char*>(GetData()), GetDataSize());
    // The text ends at the first zero byte; when there is none, `find` gives `npos` and `substr`
    // takes all the bytes.
    TextView text = bytes.substr(0, bytes.find('\0'));
    std::unique_ptr<CCOLLADATemplate> technique = CCOLLADATemplate::Create();
    // The toolkit's own technique holds the templates of live objects.
    if (technique->FromString(text) != kOk || technique->Attribute("profile") == "QEL") return nullptr;
    return technique;
}

CCOLLADATemplate* CSLUserDataBlob::ReplaceTechnique(const CCOLLADATemplate& old,
                                                    std::unique_ptr<CCOLLADATemplate> technique) {
    CdotQELTemplates& siblings = old.GetParent()->GetChildren();
    // Read before the removal, because `old` has no place among its siblings afterwards.
    const int place = siblings.IndexOf(&old);
    siblings.Remove(place);
    return siblings.Add(std::move(technique), place);
}

int CSLUserDataBlob::RestoreTechnique(CCOLLADATemplate& element) const {
    std::unique_ptr<CCOLLADATemplate> technique = ParseTechnique();
    if (!technique) return kFailed;

    // An element may have several techniques of one profile, and then has a blob for each.
    const std::vector<CCOLLADATemplate*> counterparts = FindCounterparts(element, *technique);
    const int rank = CountEarlierNamesakes();
    // With two counterparts, blobs of rank 0 and 1 replace them, and one of rank 2 is added as a
    // further technique.
    if (rank >= std::ssize(counterparts)) {
        element.AddToExtra(std::move(technique));
    } else {
        ReplaceTechnique(*counterparts[rank], std::move(technique));
    }
    return kOk;
}

int CSLUserDataBlob::CountEarlierNamesakes() const {
    int count = 0;
    // The owner is not null here: `Synchronize` goes on to restore only after it has found the
    // owner's element.
    for (const CSLUserDataBlob* blob : m_owner->GetUserDataBlobList()) {
        if (blob == this) break;
        if (blob->IsNamed(GetName())) ++count;
    }
    return count;
}

int CSLUserData::Synchronize() {
    StoreInt(kDataSize, GetDataSize());
    StoreInt(kSubElementCount, GetSubElementCount());
    return CSLTemplate::Synchronize();
}

int CSLUserDataList::Synchronize() {
    const int status = CSLTemplate::Synchronize();
    StoreInt(kEntryCount, GetUserDataCount());
    // The codes are merged bit by bit, so 4 and 16 would give 20. The records are synchronized
    // even when the base has failed.
    return status | m_records.SynchronizeAll();
}

}  // namespace lanthorn
