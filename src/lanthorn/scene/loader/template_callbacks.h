#pragma once

#include <functional>

namespace lanthorn {

class CdotQELTemplate;
class CSLTemplate;
struct SLLoadContext;

/// What a load does about the templates of one type name. Any callback may be empty.
struct SLTemplateCallbacks {
    /// Runs once in a load, however many such templates there are. Returns a status.
    using LoadStep = std::function<int(SLLoadContext& context)>;
    /// Makes and attaches the object of one template. The result, when not null, is the parent object of the
    /// template's children.
    using Reader = std::function<CSLTemplate*(CdotQELTemplate& source, SLLoadContext& context)>;
    using ObjectStep = std::function<int(CSLTemplate& object, SLLoadContext& context)>;

    /// Before the first template.
    LoadStep PreLoadCallback = nullptr;
    Reader ReadCallback = nullptr;
    ObjectStep PostChildrenCallback = nullptr;
    /// After the last template and the scene's `Fix`.
    LoadStep PostLibraryCallback = nullptr;
    /// After all post-library callbacks.
    LoadStep PostLoadCallback = nullptr;
    /// Handed to each of the callbacks in the context.
    void* userData = nullptr;

    void Clear() { *this = {}; }
};

/// A post-children callback that runs the object's `Fix` and never fails.
int FixAfterChildren(CSLTemplate& object, SLLoadContext& context);

}  // namespace lanthorn
