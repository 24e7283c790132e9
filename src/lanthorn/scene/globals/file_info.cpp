/*
 * Stamps the file information with the current local time whenever it is synchronized.
 */
#include "lanthorn/scene/globals/file_info.h"

#include <ctime>

namespace lanthorn {

int CSLFileInfo::Synchronize() {
    const std::time_t now = std::time(nullptr);
    char text[26];
    // ctime_r ends its text with a newline, hence the trimming. If it fails, the earlier stamp
    // stays.
    if (ctime_r(&now, text)) SetSavedDateTime(TextView(text).Trimmed());
    return kOk;
}

}  // namespace lanthorn
