#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lanthorn/scene/core/scene.h"
#include "lanthorn/scene/model/model.h"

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
    CSLModel& Model(TextView name) const;
    template <typename T>
    T& PrimitiveOf(TextView modelName) const {
        return dynamic_cast<T&>(Required(Model(modelName).Primitive()));
    }

    std::vector<std::string> warnings;

private:
    static CSLPrimitive& Required(CSLPrimitive* primitive);
    void CollectWarnings();
};

/// The text with every run of white space as one blank, for comparing with a line in a test.
std::string Squeezed(std::string_view text);

}  // namespace lanthorn::test
