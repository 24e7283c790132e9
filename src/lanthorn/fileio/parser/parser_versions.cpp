// The file versions that the parser supports, and the choice of their schemas.
#include <algorithm>
#include <array>

#include "lanthorn/base/status.h"
#include "lanthorn/fileio/parser/parser.h"
#include "lanthorn/fileio/parser/template_schema.h"

namespace lanthorn {
namespace {

// The table fills this by position, so swapping the two declarations would turn 3.50 into 50.3.
// The defaulted comparison is what std::ranges::find uses.
struct Version {
    bool operator==(const Version&) const = default;

    int majorNumber;
    int minorNumber;
};

/// Callers rely on the order. 1.40 and 1.41 are COLLADA's.
constexpr std::array<Version, 7> kSupportedVersions = {{{3, 0}, {3, 50}, {3, 60}, {5, 0}, {1, 40}, {6, 0}, {1, 41}}};

}  // namespace

int CQELParser::GetSupportedVersionCount() {
    return kSupportedVersions.size();
}

// Indices match those of FindSupportedVersion: 4 gives 1.40. On failure both outputs stay
// untouched.
int CQELParser::GetSupportedVersion(int index, int* major, int* minor) {
    if (!major || !minor || index < 0 || index >= GetSupportedVersionCount()) return kFailed;
    *major = kSupportedVersions[index].majorNumber;
    *minor = kSupportedVersions[index].minorNumber;
    return kOk;
}

int CQELParser::FindSupportedVersion(int major, int minor) {
    const auto found = std::ranges::find(kSupportedVersions, Version{major, minor});
    return found == kSupportedVersions.end() ? -1 : static_cast<int>(found - kSupportedVersions.begin());
}

// Setting the same supported version again keeps the loaded schema. Other calls clear it first,
// because loading appends and a lookup finds the first of a name, so old definitions would win. An
// unsupported version is still stored, and leaves the schema empty.
int CQELParser::SetVersion(int major, int minor) {
    const bool supported = FindSupportedVersion(major, minor) >= 0;
    if (supported && major == m_major && minor == m_minor) return kOk;

    m_major = major;
    m_minor = minor;
    ClearTemplateSchema();
    if (!supported) return kFailed;
    LoadTemplateSchema(major, minor, m_format);
    return kOk;
}

// Combinations not listed load nothing, such as COLLADA with 6.0.
void CQELParser::LoadTemplateSchema(int major, int minor, EFileFormat format) {
    if (format == EFileFormat::kText || format == EFileFormat::kBinary) m_schema->Load(major, minor);
    if (format == EFileFormat::kCOLLADA && major == 1 && (minor == 40 || minor == 41)) m_schema->LoadForCOLLADA();
}

void CQELParser::ClearTemplateSchema() {
    m_schema->Clear();
}

const CdotQELTemplates* CQELParser::GetTemplateSchema() const {
    return &m_schema->Definitions();
}

// The definition belongs to the schema, so the pointer should not be kept across
// ClearTemplateSchema.
const CdotQELTemplate* CQELParser::FindDefinition(TextView typeName) const {
    return m_schema->Find(typeName);
}

}  // namespace lanthorn
