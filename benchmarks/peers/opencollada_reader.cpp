// OpenCOLLADA's SAX loader, with a writer that counts what it is given and keeps nothing, as a peer.
#include <COLLADAFWGeometry.h>
#include <COLLADAFWIWriter.h>
#include <COLLADAFWNode.h>
#include <COLLADAFWRoot.h>
#include <COLLADAFWVisualScene.h>
#include <COLLADASaxFWLLoader.h>

#include "../peers.h"

namespace lanthorn::bench {
namespace {

int CountNodes(const COLLADAFW::NodePointerArray& nodes) {
    int count = 0;
    for (std::size_t i = 0; i < nodes.getCount(); ++i) count += 1 + CountNodes(nodes[i]->getChildNodes());
    return count;
}

class CountingWriter : public COLLADAFW::IWriter {
public:
    Census census;
    bool cancelled = false;

    void cancel(const COLLADAFW::String& /*errorMessage*/) override { cancelled = true; }
    void start() override {}
    void finish() override {}
    bool writeGlobalAsset(const COLLADAFW::FileInfo* /*asset*/) override { return true; }
    bool writeScene(const COLLADAFW::Scene* /*scene*/) override { return true; }
    bool writeVisualScene(const COLLADAFW::VisualScene* visualScene) override {
        census.nodes += CountNodes(visualScene->getRootNodes());
        return true;
    }
    bool writeLibraryNodes(const COLLADAFW::LibraryNodes* /*libraryNodes*/) override { return true; }
    bool writeGeometry(const COLLADAFW::Geometry* /*geometry*/) override {
        ++census.geometries;
        return true;
    }
    bool writeMaterial(const COLLADAFW::Material* /*material*/) override { return true; }
    bool writeEffect(const COLLADAFW::Effect* /*effect*/) override { return true; }
    bool writeCamera(const COLLADAFW::Camera* /*camera*/) override { return true; }
    bool writeImage(const COLLADAFW::Image* /*image*/) override { return true; }
    bool writeLight(const COLLADAFW::Light* /*light*/) override { return true; }
    bool writeAnimation(const COLLADAFW::Animation* /*animation*/) override { return true; }
    bool writeAnimationList(const COLLADAFW::AnimationList* /*animationList*/) override { return true; }
    bool writeSkinControllerData(const COLLADAFW::SkinControllerData* /*data*/) override { return true; }
    bool writeController(const COLLADAFW::Controller* /*controller*/) override { return true; }
    bool writeFormulas(const COLLADAFW::Formulas* /*formulas*/) override { return true; }
    bool writeKinematicsScene(const COLLADAFW::KinematicsScene* /*kinematicsScene*/) override { return true; }
};

Work Reading(const std::string& path, Census census) {
    return [=] {
        COLLADASaxFWL::Loader loader;
        CountingWriter writer;
        COLLADAFW::Root root(&loader, &writer);
        Require(root.loadDocument(path) && !writer.cancelled && writer.census.geometries == census.geometries &&
                    writer.census.nodes == census.nodes,
                "OpenCOLLADA reads the whole document");
    };
}

[[maybe_unused]] const bool kAdded = AddPeer("OpenCOLLADA", Reading);

}  // namespace
}  // namespace lanthorn::bench
