/*
 * Finds the element that a reference within the same document points to, or gives null. The kind
 * of the referring element is reduced to its part from the first underscore on, and the libraries
 * whose type name contains that part are searched, depth first, for the id in the URL's fragment.
 * Only the first root is searched.
 */
#include "lanthorn/fileio/xml/url_resolution.h"

#include "lanthorn/base/uri.h"
#include "lanthorn/fileio/parser/parser.h"
#include "lanthorn/fileio/xml/collada_template.h"

namespace lanthorn {

CCOLLADATemplate* CQELParser::ResolveURL(TextView kind, TextView url) const {
    const std::size_t underscore = kind.find('_');
    if (underscore == TextView::npos || m_roots.GetCount() == 0) return nullptr;
    const TextView suffix = kind.substr(underscore);

    CDYBCString prefix, authority, path, query, fragment;
    DYSplitURI(url, &prefix, &authority, &path, &query, &fragment);
    if (!Join(prefix, authority, path, query).empty()) return nullptr;
    // `_camera` is contained in `library_cameras`, but `_geometry` is not in `library_geometries`,
    // hence the plural.
    return FindInLibrary(*m_roots.Item(0), suffix.Contains("geometry") ? "_geometries" : suffix, fragment);
}

CCOLLADATemplate* FindInLibrary(const CdotQELTemplate& top, TextView kind, TextView id) {
    if (top.TypeName().Contains("library_") && top.TypeName().Contains(kind)) {
        // A matching library without the id does not end the search, as another of the same kind
        // may follow.
        if (CCOLLADATemplate* found = FindChildByID(top, id)) return found;
    }
    for (const CdotQELTemplate* child : top.GetChildren()) {
        if (CCOLLADATemplate* found = FindInLibrary(*child, kind, id)) return found;
    }
    return nullptr;
}

}  // namespace lanthorn
