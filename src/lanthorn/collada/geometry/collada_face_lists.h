// The face lists of a COLLADA mesh. Each instance of a geometry has its own, for its own materials; the indices and
// attributes are those of the one element that they share.
#pragma once

#include "lanthorn/base/checked_cast.h"
#include "lanthorn/collada/geometry/face_element.h"

namespace lanthorn {

/// The mesh's `Synchronize` writes the element, since that takes the shape.
template <typename List>
class COLLADAFaceList : public List {
public:
    /// The columns must be a `List`.
    COLLADAFaceList(CSLScene* scene, CSLModel* parent, FaceElement& faces)
        : List(scene, parent, CheckedCast<const List>(faces.Columns())), m_element(faces.Element()) {}

    int Synchronize() override { return kOk; }
    /// The symbol that the node binds to this list's material; null when the element has none.
    TextView StoredMaterialName() const override { return AttributeOf(Element(), "material"); }
    void ListTemplates(std::vector<CdotQELTemplate*>& templates) const override {
        if (Element()) templates.push_back(Element());
    }

    CCOLLADATemplate* Element() const { return m_element.Get(); }
    virtual std::vector<CCOLLADATemplate*> GetInputs() const {
        return Element() ? Element()->Children("input") : std::vector<CCOLLADATemplate*>();
    }

private:
    Link<CCOLLADATemplate> m_element;
};

using CSLCOLLADATriangleList = COLLADAFaceList<CSLQELTriangleList>;
/// For "polylist" and "polygons".
using CSLCOLLADAPolygonList = COLLADAFaceList<CSLQELPolygonList>;

}  // namespace lanthorn
