/*
 * Keeps trimmed copies of the problems that components report, in the order of their arrival.
 */
#include "host/content/component.h"

#include "lanthorn/base/text_view.h"

namespace host {

void BuildContext::ReportProblem(std::string_view text) {
    const std::string_view trimmed = lanthorn::TextView(text).Trimmed();
    if (!trimmed.empty()) m_problems.emplace_back(trimmed);
}

}  // namespace host
