// What every COLLADA scene has: taken from a loaded document where that has it, and made otherwise.
#include <ctime>
#include <limits>

#include "lanthorn/collada/document/collada_scene.h"
#include "lanthorn/collada/document/product_elements.h"
#include "lanthorn/collada/model/collada_model.h"
#include "lanthorn/scene/globals/conventions.h"
#include "lanthorn/scene/globals/environment.h"
#include "lanthorn/scene/globals/file_info.h"
#include "lanthorn/scene/globals/scene_info.h"

namespace lanthorn {
namespace {

constexpr const char* kNamespace = "http://www.collada.org/2005/11/COLLADASchema";
constexpr const char* kVersion = "1.4.1";

// The "Z" in the format is a plain letter, so the parts have to come from `gmtime_r`; local time
// would be labelled wrongly. `strftime` returns the length that it wrote, 20 characters here, and
// that becomes the length of the string. When the time can't be broken down, the length is 0 and
// the string is empty, and the unset buffer is not read.
std::string CurrentUTCTime() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    char text[32];
    return {text, gmtime_r(&now, &parts) ? std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts) : 0};
}

/// A loaded document that has no unit is in meters, and stays so; a new one is in decimetres.
CCOLLADATemplate* AddAsset(CCOLLADATemplate& document, bool isNewDocument) {
    CCOLLADATemplate* asset = document.AddChild("asset");
    asset->AddChild("contributor")->AddChild("authoring_tool")->AddParameter(nullptr, "QEL");
    // Taken once, so that "created" and "modified" are equal in an asset made here.
    const std::string now = CurrentUTCTime();
    asset->AddChild("created")->AddParameter(nullptr, now);
    asset->AddChild("modified")->AddParameter(nullptr, now);
    asset->AddChild("revision")->AddParameter(nullptr, kVersion);
    if (!isNewDocument) return asset;
    CCOLLADATemplate* unit = asset->AddChild("unit");
    unit->AddAttribute("meter", "0.1");
    unit->AddAttribute("name", "decimetre");
    return asset;
}

/// The same attributes and children, in an element that can name its members.
std::unique_ptr<CSLCOLLADALibrary> ToLibrary(CCOLLADATemplate& parsed) {
    // Moves out of the parsed element, which is an empty shell afterwards and is meant to be
    // dropped by the caller. The children themselves stay where they are in memory, as only their
    // owner changes.
    auto library = std::make_unique<CSLCOLLADALibrary>(parsed.TypeName().WithoutPrefix(CSLCOLLADALibrary::kNamePrefix));
    library->Attributes() = std::move(parsed.Attributes());
    for (std::unique_ptr<CdotQELTemplate>& child : parsed.GetChildren().RemoveAll()) {
        library->GetChildren().Add(std::move(child));
    }
    return library;
}

}  // namespace

std::unique_ptr<CSLModel> CSLCOLLADAScene::MakeRoot() {
    // The result can be ignored: without a document `DocumentRoot()` is null, and the root model
    // is made without an element.
    AdoptDocument();
    return std::make_unique<CSLCOLLADAModel>(this, nullptr, DocumentRoot());
}

bool CSLCOLLADAScene::AdoptDocument() {
    // A second call ends here, so the libraries are converted once for each adopted document.
    if (m_document) return true;
    // No root, several roots or a plain template as root all give null here, and so no document.
    CCOLLADATemplate* root =
        IsCOLLADA() && Parser()->Roots().GetCount() == 1 ? AsElement(Parser()->Roots().Item(0)) : nullptr;
    if (!root || !root->IsNamed("COLLADA")) return false;
    // Set before the libraries are adopted, since `AdoptLibraries` reads its children through this
    // link.
    m_document = root;
    AdoptLibraries();
    return true;
}

void CSLCOLLADAScene::AdoptLibraries() {
    CdotQELTemplates& children = m_document->GetChildren();
    // Taking all children out first lets the loop add to the list that it walks. Each child goes
    // back in turn, so a converted library keeps its place. The parsed element is destroyed by the
    // assignment, so this has to run before anything points to a library element.
    for (std::unique_ptr<CdotQELTemplate>& child : children.RemoveAll()) {
        const bool isParsedLibrary = child->TypeName().starts_with(CSLCOLLADALibrary::kNamePrefix) &&
                                     AsElement(child.get()) && !dynamic_cast<CSLCOLLADALibrary*>(child.get());
        if (isParsedLibrary) child = ToLibrary(*AsElement(child.get()));
        children.Add(std::move(child));
    }
}

int CSLCOLLADAScene::Fix() {
    // Asked before the root is added below, after which the count is 1. The answer reaches
    // `AddAsset`, where it decides on the unit.
    const bool isNewDocument = IsCOLLADA() && Parser()->Roots().GetCount() == 0;
    if (isNewDocument) {
        CCOLLADATemplate* root = Parser()->Roots().Add(CCOLLADATemplate::Create("COLLADA"));
        root->AddAttribute("xmlns", kNamespace);
        root->AddAttribute("version", kVersion);
    }
    if (!AdoptDocument()) return kFailed;

    // The root model comes first, because the objects below are made with `Root()` as their
    // parent. Each step runs only for what is missing, so calling this again leaves existing
    // objects alone.
    if (!m_root) m_root.Replace(MakeRoot());
    if (!m_sceneInfo) FixSceneInfo();
    if (!m_fileInfo) FixFileInfo(isNewDocument);
    if (!m_angle) {
        CCOLLADATemplate* angle = FindOrAddProduct(*DocumentRoot(), "DY_Angle", *Parser()).element;
        m_angle.Connect(std::make_unique<CSLAngle>(this, Root(), angle));
    }
    if (!m_ambience) FixAmbience();
    if (!m_coordinateSystem) FixCoordinateSystem();
    AddMaterialLibrary();
    AddEffectLibrary();
    return kOk;
}

void CSLCOLLADAScene::FixSceneInfo() {
    const auto [element, isNew] = FindOrAddProduct(*DocumentRoot(), "DY_Scene", *Parser());
    CSLSceneInfo& info = *m_sceneInfo.Connect(std::make_unique<CSLSceneInfo>(this, Root(), element));
    // The proxies are bound for a found element and a new one alike; only the starting values
    // further down are limited to a new one, so that loaded values stand.
    info.GetStartProxy().ConnectSID(info, element, CSLSceneInfo::kStart, nullptr, EFCurveType{}, nullptr);
    info.GetEndProxy().ConnectSID(info, element, CSLSceneInfo::kEnd, nullptr, EFCurveType{}, nullptr);
    info.GetFrameRateProxy().ConnectSID(info, element, CSLSceneInfo::kFrameRate, nullptr, EFCurveType{}, nullptr);
    if (!isNew) return;

    // An empty span of time, which the keys that are read widen.
    info.SetTimingType(CSLSceneInfo::ETimingType::kSeconds);
    // With the start at the largest float and the end at the lowest, a first key at 2.0 that
    // widens the span by minimum and maximum makes both 2.0. `lowest()` is needed, as `min()` is
    // the smallest positive normal float and would hold the end above zero when all keys are
    // negative.
    info.SetStart(std::numeric_limits<float>::max());
    info.SetEnd(std::numeric_limits<float>::lowest());
}

void CSLCOLLADAScene::FixFileInfo(bool isNewDocument) {
    // An asset that was loaded is used as it is, so `isNewDocument` matters only when there is
    // none.
    CCOLLADATemplate* asset = m_document->Child("asset");
    if (!asset) asset = AddAsset(*DocumentRoot(), isNewDocument);
    m_fileInfo.Connect(std::make_unique<CSLFileInfo>(this, Root(), asset));
    m_fileInfo->GetOriginatorProxy().Connect(asset->FindPath({"contributor", "authoring_tool"}), 0);
}

void CSLCOLLADAScene::FixAmbience() {
    CCOLLADATemplate* element = FindOrAddProduct(*DocumentRoot(), "DY_Ambience", *Parser()).element;
    CSLAmbience& ambience = *m_ambience.Connect(std::make_unique<CSLAmbience>(this, Root(), element));
    ambience.GetColorProxy().ConnectSID(ambience, element,
                                        {{{CSLAmbience::kRed, EFCurveType::kAmbientR},
                                          {CSLAmbience::kGreen, EFCurveType::kAmbientG},
                                          {CSLAmbience::kBlue, EFCurveType::kAmbientB}}});
}

void CSLCOLLADAScene::FixCoordinateSystem() {
    const auto [element, isNew] = FindOrAddProduct(*DocumentRoot(), "DY_CoordinateSystem", *Parser());
    CSLCoordinateSystem& axes =
        *m_coordinateSystem.Connect(std::make_unique<CSLCoordinateSystem>(this, Root(), element));

    // Only an asset that is the first child counts. One that `FixFileInfo` made has no "up_axis"
    // and changes nothing here.
    const CCOLLADATemplate* first = AsElement(m_document->GetChildren().Item(0));
    const CCOLLADATemplate* upAxis = first && first->IsNamed("asset") ? first->FindDescendant("up_axis") : nullptr;
    // A coordinate system that the document already stores wins over "up_axis". For a new one, "
    // Z_UP " is trimmed and goes on to the four settings below, while any other axis, or none,
    // keeps the values that the object starts with.
    if (!isNew || !upAxis || upAxis->Text().Trimmed() != "Z_UP") return;
    axes.SetHandRotation(CSLCoordinateSystem::EHandRotation{1});
    axes.SetVAxis(CSLCoordinateSystem::EVOrientation{1});
    axes.SetYAxis(CSLCoordinateSystem::EAxisOrientation{5});
    axes.SetZAxis(CSLCoordinateSystem::EAxisOrientation{2});
}

}  // namespace lanthorn
