#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lanthorn/collada/geometry/small_name_map.h"
#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/scene/geometry/qel_attribute_list.h"

namespace lanthorn {

/// The name of the attribute that a source stands for: "uv" for "cube-uv" in the geometry "cube". An id that does not
/// contain the geometry's stays whole.
TextView AttributeNameOf(TextView sourceID, TextView geometryID);

/// The text of a semantic, which the lists and records of a common one, such as "POSITION", share with each other.
/// Null gives the empty text.
CDYBCString SemanticText(TextView semantic);

/// The "float_array" elements of a mesh's sources, by their ids.
using SourceArrays = SmallNameMap<CCOLLADATemplate, TextView>;

/// One "source" of a mesh. The values are those of its "float_array", in place. Only when the accessor picks them
/// out of a larger array are they a copy, which `Synchronize` puts back.
class CSLCOLLADASubComponentAttributeList : public CSLQELSubComponentAttributeList {
public:
    /// An element without an id and without children is laid out as a new source. `arrays` are those that the
    /// accessor may name instead of the source's own.
    CSLCOLLADASubComponentAttributeList(CSLScene* scene, CSLModel* parent, CCOLLADATemplate* source,
                                        const SourceArrays& arrays = {});

    /// A new or renamed source gets its id from the geometry's and the list's name, unless others need the old one.
    int Synchronize() override;
    /// Leaves out a source that others need.
    void ListTemplates(std::vector<CdotQELTemplate*>& templates) const override;

    TextView GetSemantic() const override { return m_semantic; }
    void SetSemantic(TextView semantic) override { m_semantic = SemanticText(semantic); }
    /// The same, sharing its text.
    const CDYBCString& Semantic() const { return m_semantic; }
    virtual TextView GetSourceID() const { return AttributeOf(Template(), "id"); }

    /// Takes the semantic of the input of a "vertices" that refers to this source, as its name too.
    void ResolveSemantic(const CCOLLADATemplate& input);
    /// Takes the semantic of the input of a face list that refers to this source, and the name that its id tells.
    void ResolveSemanticAndName(const CCOLLADATemplate& input);

    /// Whether the semantic is one that the "vertices" has an input for, rather than the face lists.
    bool BelongsToVertices() const;
    /// False for a source of names, integers or truth values, which the list does not show.
    bool HoldsFloats() const { return static_cast<bool>(m_array); }
    /// Null when the source has none.
    CCOLLADATemplate* Accessor() const { return m_accessor.Get(); }

private:
    int Width() const { return static_cast<int>(GetAttributeType()); }
    bool IsInPlace() const {
        return !m_copy || GetAttributeArray().ParameterReference() != m_copy->values.Params().Item(0);
    }
    /// The index behind the last value in the array.
    std::int64_t End() const;

    void LayOut(CCOLLADATemplate& source);
    void Read(const CCOLLADATemplate& source, const SourceArrays& arrays);
    void Gather(int count);
    /// Makes the copy, with these values, and shows it. `gathered` are the values as they were gathered.
    void HoldCopy(TinyVariant values, std::vector<float> gathered = {});

    /// The name that the id stands for is the one that the list has now.
    void StoreName() {
        m_storedName = Name();
        m_hasStoredName = true;
    }
    bool IsNeededByOthers() const;
    bool IsResized() const;
    bool HasLostItsPlace() const;
    void AssignID(CCOLLADATemplate& source);
    void TakeOwnArray(CCOLLADATemplate& source);
    int Scatter();
    void WriteLayout(CCOLLADATemplate& source);
    void WriteParams();

    /// The values of a list that are not in place, which another accessor may read too: so they are only put back
    /// when they differ from what was gathered.
    struct Copy {
        CdotQELTemplate values;
        std::vector<float> gathered;
    };

    // The small members go first, into the bytes that the base leaves free behind its own.
    /// The width that the document has.
    std::uint8_t m_storedWidth = 0;
    /// Whether `m_storedName` is one: false while the source is new.
    bool m_hasStoredName = false;
    // The rest of the layout that the document has.
    int m_offset = 0;
    int m_stride = 0;
    int m_storedFloats = 0;

    CDYBCString m_semantic = SemanticText({});
    Link<CCOLLADATemplate> m_array;
    Link<CCOLLADATemplate> m_accessor;
    /// The name that the id stands for, which shares the text of the name.
    CDYBCString m_storedName;

    /// Made only when the values are not in place.
    std::unique_ptr<Copy> m_copy;
};

}  // namespace lanthorn
