#pragma once

#include <algorithm>

#include "lanthorn/scene/core/template.h"
#include "lanthorn/scene/proxies/array_proxy.h"
#include "lanthorn/scene/proxies/enum_proxy.h"

namespace lanthorn {

/// The pixels of an image, when the scene file itself holds them.
class CSLImageData : public CSLTemplate {
public:
    /// A code that the toolkit stores and does not interpret.
    enum class ECompressionType : int {};

    using CSLTemplate::CSLTemplate;

    ETemplateType Type() const override { return ETemplateType::kImageData; }
    int Synchronize() override {
        StoreInt(kValueCount, GetImageDataCount());
        return CSLTemplate::Synchronize();
    }

    /// In place, until they are set again.
    std::span<std::int32_t> GetImageData() const { return m_values.Records(); }
    int GetImageDataCount() const { return m_values.GetUsed(); }
    void SetImageData(std::span<const std::int32_t> values) {
        const int count = static_cast<int>(values.size());
        if (m_values.ResizeExact(count) == count) std::ranges::copy(values, m_values.ArrayPtr());
    }

    ECompressionType GetCompression() const { return m_compression; }
    void SetCompression(ECompressionType compression) { m_compression = compression; }

private:
    enum Parameter { kValueCount, kCompression, kValues };

    CSLEnumProxy<ECompressionType, 0> m_compression{Template(), kCompression};
    CSLArrayProxy<std::int32_t> m_values{Template(), kValues};
};

}  // namespace lanthorn
