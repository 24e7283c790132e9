#pragma once

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/string_proxy.h"

namespace lanthorn {

/// Who wrote the file, with what, and when.
class CSLFileInfo : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kFileInfo; }
    /// Stamps the local time and nothing else: custom data and curves on this object are written as they were read.
    int Synchronize() override;

    TextView GetProjectName() const { return m_projectName; }
    void SetProjectName(TextView name) { m_projectName = name; }
    TextView GetUserName() const { return m_userName; }
    void SetUserName(TextView name) { m_userName = name; }
    TextView GetSavedDateTime() const { return m_savedDateTime; }
    void SetSavedDateTime(TextView text) { m_savedDateTime = text; }
    TextView GetOriginator() const { return m_originator; }
    void SetOriginator(TextView tool) { m_originator = tool; }
    CSLStringProxy& GetOriginatorProxy() { return m_originator; }

private:
    enum Parameter { kProjectName, kUserName, kSavedDateTime, kOriginator };

    CSLStringProxy m_projectName{Template(), kProjectName};
    CSLStringProxy m_userName{Template(), kUserName};
    CSLStringProxy m_savedDateTime{Template(), kSavedDateTime};
    CSLStringProxy m_originator{Template(), kOriginator};
};

}  // namespace lanthorn
