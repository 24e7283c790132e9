// The face lists of a COLLADA mesh. Each instance of a geometry has its own, for its own materials; the indices and
// attributes are those of the one element that they share.
#pragma once

#include "lanthorn/collada/geometry/face_element.h"

namespace lanthorn {

/// The mesh's `Synchronize` writes the element, since that takes the shape.
template <typename List>
class COLLADAFaceList : public List {
public:
    /// The columns must be those of a `List`.
    COLLADAFaceList(CSLScene* scene, CSLModel* parent, const FaceElement& faces)
        : List(scene, parent, faces.Storage(), faces.Columns()), m_element(faces.Element()) {}

    int Synchronize() override { return kOk; }
    /// Stores the counts of the faces in the template that the lists share, which the element does not hold.
    int StoreCounts() { return List::Synchronize(); }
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

template <typename Use>
auto FaceElement::WithList(Use use) const {
    if (HoldsTriangles()) {
        CSLCOLLADATriangleList list(&m_scene, nullptr, *this);
        return use(list);
    }
    CSLCOLLADAPolygonList list(&m_scene, nullptr, *this);
    return use(list);
}

}  // namespace lanthorn
