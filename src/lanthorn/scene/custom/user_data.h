// Bytes of the application's that travel through a scene file. They stay in the parameters of their templates.
#pragma once

#include <cstdint>

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/array_proxy.h"

namespace lanthorn {

class CCOLLADATemplate;

using ByteArrayProxy = CSLArrayProxy<std::uint8_t>;

/// Named bytes, which any object can carry from version 5.0 on.
class CSLUserDataBlob : public CSLTemplate {
public:
    /// A blob with this in its name holds the "technique" element of another tool, in the form of
    /// `CCOLLADATemplate::ToString`.
    static constexpr std::string_view kForeignProfile = "ColladaForeignProfile_";

    /// `owner` is the object that lists the blob, and may be null.
    CSLUserDataBlob(CSLScene* scene, CSLModel* parent, CdotQELTemplate* source, CSLTemplate* owner);

    ETemplateType Type() const override { return ETemplateType::kUserDataBlob; }
    /// When the owner stands on a COLLADA element, a foreign technique goes into that element's "extra", in place of
    /// the one of its profile. 4 when the bytes are no such technique.
    int Synchronize() override;

    ByteArrayProxy& GetDataProxy() { return m_data; }
    std::uint8_t* GetData() const { return m_data.ArrayPtr(); }
    int GetDataSize() const { return m_data.GetUsed(); }

protected:
    /// Null when the bytes are no foreign technique.
    std::unique_ptr<CCOLLADATemplate> ParseTechnique() const;
    /// Puts the technique in the place of one that has a parent, and returns it.
    static CCOLLADATemplate* ReplaceTechnique(const CCOLLADATemplate& old, std::unique_ptr<CCOLLADATemplate> technique);

private:
    enum Parameter { kSize, kData };

    int RestoreTechnique(CCOLLADATemplate& element) const;
    int CountEarlierNamesakes() const;

    ByteArrayProxy m_data;
    Link<CSLTemplate> m_owner;
};

/// Bytes, together with the indexes of the elements of a cluster that they concern.
class CSLUserData : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kUserData; }
    int Synchronize() override;

    ByteArrayProxy& GetDataProxy() { return m_data; }
    std::uint8_t* GetData() const { return m_data.ArrayPtr(); }
    int GetDataSize() const { return m_data.GetUsed(); }

    CSLArrayProxy<int>& GetSubElementProxy() { return m_subElements; }
    int* GetSubElements() const { return m_subElements.ArrayPtr(); }
    int GetSubElementCount() const { return m_subElements.GetUsed(); }

private:
    enum Parameter { kDataSize, kSubElementCount, kData, kSubElements };

    ByteArrayProxy m_data{Template(), kData};
    CSLArrayProxy<int> m_subElements{Template(), kSubElements};
};

/// The user data of a cluster; from version 3.60 on.
class CSLUserDataList : public CSLTemplate {
public:
    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kUserDataList; }
    int Synchronize() override;

    PointerRange<CSLUserData> GetUserDataList() const { return m_records.Items(); }
    int GetUserDataCount() const { return m_records.Count(); }
    CSLUserData* FindUserData(TextView name) const { return m_records.Find(name); }
    CSLUserData* ConnectUserData(std::unique_ptr<CSLUserData>&& data) { return m_records.Connect(std::move(data)); }
    CSLUserData* AddUserData() { return m_records.Add(*this, "QEL_UserData"); }
    /// 16 when there is no such record.
    int RemoveUserData(int index) { return m_records.Remove(index); }
    int RemoveUserData(const CSLUserData* data) { return m_records.Remove(data); }
    int ClearUserData() { return m_records.Clear(); }

private:
    enum Parameter { kEntryCount };

    OwnedList<CSLUserData> m_records;
};

}  // namespace lanthorn
