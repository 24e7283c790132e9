/*
 * Ties a descriptor to its parameter: ConnectInfo sets the link through which Synchronize replaces
 * the template name that the base call has just written.
 */
#include "lanthorn/scene/custom/custom_parameter.h"

namespace lanthorn {

int CSLQELCustomParamInfo::Synchronize() {
    const int status = CSLTemplate::Synchronize();
    SetTemplateName(m_described ? Join(m_described->GetName()) : "");
    return status;
}

CSLQELCustomParamInfo* CSLCustomParameter::ConnectInfo(std::unique_ptr<CSLQELCustomParamInfo>&& info) {
    CSLQELCustomParamInfo* connected = m_info.Connect(std::move(info));
    if (connected) connected->m_described = this;
    return connected;
}

}  // namespace lanthorn
