// What the fuzz targets of both flavours of the scene do with an input.
#pragma once

#include "lanthorn/scene/core/scene.h"

namespace lanthorn::fuzz {

/// Opens and reads, without showing warnings.
bool Load(CSLScene& scene, TextView name);

/// Loads the file, evaluates the scene and writes it to `rewrite`, which must load into `again` with as many models.
/// False when the scene refuses the file, or to be written.
bool ExerciseScene(CSLScene& scene, TextView name, CSLScene& again, TextView rewrite);

}  // namespace lanthorn::fuzz
