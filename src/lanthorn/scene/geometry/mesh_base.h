#pragma once

#include <string>

#include "lanthorn/scene/geometry/geometry_base.h"
#include "lanthorn/scene/model/model.h"

namespace lanthorn {

/// What the meshes of all file versions are made of: one shape, and any number of lists of faces. `Geometry` is the
/// base class. Removing gives 16 when there is no such list.
template <typename Geometry, typename Shape, typename PolygonList, typename TriangleList, typename StripList>
class MeshBase : public Geometry {
public:
    MeshBase(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source) : Geometry(scene, parent, source) {
        this->SetName(this->GetName().WithoutPrefix(kNamePrefix));
    }

    /// For "cls.NAME.REST" the lists that are named after the model and NAME are asked before the clusters.
    CSLAnimatableType* ParameterFromName(TextView path) override {
        CSLAnimatableType* parameter = nullptr;
        MakeOwedFaceLists();
        if (const std::optional<PathStep> step = Geometry::SplitClusterPath(path); step && this->ParentModel()) {
            const std::string name = Join(this->ParentModel()->GetName(), step->head);
            parameter = ListParameter(m_polygonLists, name, step->rest);
            if (!parameter) parameter = ListParameter(m_triangleLists, name, step->rest);
            if (!parameter) parameter = ListParameter(m_stripLists, name, step->rest);
        }
        return parameter ? parameter : Geometry::ParameterFromName(path);
    }

    /// Refuses when there is one.
    Shape* ConnectShape(std::unique_ptr<Shape>&& shape) { return m_shape.Connect(std::move(shape)); }

    PolygonList* ConnectPolygonList(std::unique_ptr<PolygonList>&& list) {
        return OwnedFaceLists(m_polygonLists).Connect(std::move(list));
    }
    int RemovePolygonList(int index) { return AfterRemoval(OwnedFaceLists(m_polygonLists).Remove(index)); }
    int RemovePolygonList(const PolygonList* list) { return AfterRemoval(OwnedFaceLists(m_polygonLists).Remove(list)); }
    int ClearPolygonLists() { return AfterRemoval(OwnedFaceLists(m_polygonLists).Clear()); }

    TriangleList* ConnectTriangleList(std::unique_ptr<TriangleList>&& list) {
        return OwnedFaceLists(m_triangleLists).Connect(std::move(list));
    }
    int RemoveTriangleList(int index) { return AfterRemoval(OwnedFaceLists(m_triangleLists).Remove(index)); }
    int RemoveTriangleList(const TriangleList* list) {
        return AfterRemoval(OwnedFaceLists(m_triangleLists).Remove(list));
    }
    int ClearTriangleLists() { return AfterRemoval(OwnedFaceLists(m_triangleLists).Clear()); }

    StripList* ConnectTriangleStripList(std::unique_ptr<StripList>&& list) {
        return m_stripLists.Connect(std::move(list));
    }
    int RemoveTriangleStripList(int index) { return AfterRemoval(m_stripLists.Remove(index)); }
    int RemoveTriangleStripList(const StripList* list) { return AfterRemoval(m_stripLists.Remove(list)); }
    int ClearTriangleStripLists() { return AfterRemoval(m_stripLists.Clear()); }

protected:
    /// Passes on the status with which lists of faces were removed.
    virtual int AfterRemoval(int status) { return status; }
    /// A mesh that was read may make its polygon and triangle lists only when they are first walked or changed.
    virtual void MakeOwedFaceLists() const {}
    /// The lists, made first when they are owed.
    template <typename List>
    const List& OwnedFaceLists(const List& lists) const {
        MakeOwedFaceLists();
        return lists;
    }
    template <typename List>
    List& OwnedFaceLists(List& lists) {
        MakeOwedFaceLists();
        return lists;
    }

    /// A mesh without a name is written under that of its model.
    void NameTemplate() { this->SetTemplateName(Join(kNamePrefix, this->NameOrModelName())); }

    OwnedSlot<Shape> m_shape;
    /// A mesh that was read may owe its lists, and most have only one kind, so each kind costs a pointer until it
    /// has a list.
    OwnedList<PolygonList, kMostlyEmpty> m_polygonLists;
    OwnedList<TriangleList, kMostlyEmpty> m_triangleLists;
    OwnedList<StripList, kMostlyEmpty> m_stripLists;

private:
    static constexpr std::string_view kNamePrefix = "MSH-";

    template <typename List, bool kStorageWhenFilled>
    static CSLAnimatableType* ListParameter(const OwnedList<List, kStorageWhenFilled>& lists, TextView name,
                                            TextView path) {
        for (List* list : lists) {
            if (list->GetName() != name && list->GetName().WithoutPrefix("Cls") != name) continue;
            if (CSLAnimatableType* parameter = list->ParameterFromName(path)) return parameter;
        }
        return nullptr;
    }
};

}  // namespace lanthorn
