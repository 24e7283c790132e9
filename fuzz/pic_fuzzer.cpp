// Reads the input as a PIC image. The driver must either fill a map or leave it empty.
#include "fuzzer.h"
#include "lanthorn/base/status.h"
#include "lanthorn/image/pic_file_driver.h"
#include "lanthorn/image/pix_map.h"

namespace lanthorn::fuzz {

void RunInput(std::string_view bytes) {
    CDYBCPixMap map;
    const int status = DYGetPICFileDriver().LoadFromMemory(bytes.data(), bytes.size(), map);
    Require((status == kOk) == (map.GetMap() != nullptr), "there are pixels after a success and none after a failure");
}

}  // namespace lanthorn::fuzz
