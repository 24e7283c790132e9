#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/scenes.h"

namespace lanthorn::test {

/// A dotQEL scene that is ready for use. Its construction throws when the scene cannot be made, and it collects
/// warnings rather than printing them.
class TestScene : public CSLScene {
public:
    /// A new, empty scene.
    TestScene(int major, int minor, EFileFormat format = EFileFormat::kText);
    /// The scene of a text file with this body below its header.
    TestScene(int major, int minor, std::string_view body);
    /// The scene of a whole file, in any encoding.
    explicit TestScene(std::string_view bytes);

    /// The bytes of the written file, in which the date is always "DATE" when they are text.
    std::string Written(EFileFormat format = EFileFormat::kText);

    /// Throws when there is no such model, or when its primitive is no `T`.
    CSLModel& Model(TextView name) const { return RequiredModel(*this, name); }
    template <typename T>
    T& PrimitiveOf(TextView modelName) const {
        return dynamic_cast<T&>(RequiredPrimitive(Model(modelName)));
    }

    std::vector<std::string> warnings;

private:
    void CollectWarnings();
};

}  // namespace lanthorn::test
