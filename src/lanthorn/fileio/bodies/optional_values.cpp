/*
 * Reads and writes bodies in which an earlier value decides which later ones are present. The file
 * version sets how many strings a file info has, the light type picks the tail of a light, and the
 * timing word tells whether a scene has a range. Readers look the deciding value up among those
 * already read, so it has to come before the values that depend on it.
 */
#include "lanthorn/fileio/bodies/optional_values.h"

#include "lanthorn/base/status.h"
#include "lanthorn/fileio/bodies/body_reader.h"
#include "lanthorn/fileio/bodies/body_writer.h"

namespace lanthorn {
namespace {

enum LightParameter { kLightType, kInterest = 7, kLightParameterCount = 12 };
enum LightType { kSpotLight = 2, kDirectionalLight = 3 };
enum SceneParameter { kTiming, kStart, kEnd, kFrameRate };

// Shared by the reader and the writer, so that both use the same count for a given version.
int FileInfoStringCount(const CQELParser& parser) {
    return parser.GetMajorVersion() < 3 ? 3 : 4;
}

bool HasRange(TextView timing) {
    return timing.EqualsIgnoringCase("SECONDS") || timing.EqualsIgnoringCase("FRAMES");
}

}  // namespace

int ReadTemplate_DY_FileInfo(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    return parser.ReadGenericParameters(definition, target, FileInfoStringCount(parser));
}

int WriteTemplate_DY_FileInfo(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter(parser, source, indentation).Strings(FileInfoStringCount(parser));
    return kOk;
}

int ReadTemplate_DY_Light(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    BodyReader body(parser, definition, target, kInterest);
    int index = kInterest;
    // A spot light takes definition indices 7 to 11. A directional light takes 7 to 9 under its
    // own names, and other types add nothing here.
    if (body.IntAt(kLightType) == kSpotLight) {
        while (index < kLightParameterCount) body.Defined(index++);
    } else if (body.IntAt(kLightType) == kDirectionalLight) {
        for (const char* name : {"orix", "oriy", "oriz"}) body.Defined(index++, name);
    }
    return body.Status();
}

int ReadTemplate_DY_Scene(CQELParser& parser, const CdotQELTemplate& definition, CdotQELTemplate& target) {
    BodyReader body(parser, definition, target, kStart);
    for (const char* name : {"start", "end"}) {
        if (HasRange(body.TextAt(kTiming))) {
            body.Value(name, TinyVariant::Float(0));
        } else {
            target.Params().Add(name, TinyVariant::Float(0));
        }
    }
    body.Defined(kFrameRate);
    return body.Status();
}

int WriteTemplate_DY_Scene(CQELParser& parser, CdotQELTemplate& source, int indentation) {
    BodyWriter body(parser, source, indentation);
    if (HasRange(body.String())) {
        body.Values(EVariantType::kFloat, 2);
    } else {
        // Start and end, at indices 1 and 2, are passed over unwritten so that the next call takes
        // the frame rate at index 3.
        body.Skip(2);
    }
    body.Values(EVariantType::kFloat);
    return kOk;
}

}  // namespace lanthorn
