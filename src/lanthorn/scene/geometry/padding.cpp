/*
 * Turns padded lines into a price in bytes: with 3 levels from owner to root, 10 lines add 30 to
 * `bytes`.
 */
#include "lanthorn/scene/geometry/padding.h"

#include "lanthorn/scene/core/scene.h"

namespace lanthorn {

bool AllowPaddedLines(const CSLTemplate& owner, std::size_t bytes, std::size_t lines) {
    std::size_t indentation = 0;
    for (const CdotQELTemplate* level = owner.Template(); level; level = level->GetParent()) ++indentation;
    return owner.Scene()->AllowPadding(bytes + lines * indentation);
}

}  // namespace lanthorn
