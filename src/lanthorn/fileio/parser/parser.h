#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lanthorn/fileio/templates/template.h"

namespace lanthorn {

enum class EFileFormat {
    /// dotQEL text, on disk or in the in-memory store.
    kText = 0,
    kBinary = 1,
    kCOLLADA = 2,
};

enum class EIOMode { kRead = 0, kWrite = 1 };

/// The levels of the parser's messages, in rising severity.
enum class EParserMessageLevel { kInfo = 0, kError = 1, kXMLError = 2 };

/// One scene file: opens it, reads it into a template tree under the schema of its version, or writes such a tree.
class CQELParser {
public:
    using MessageCallback = std::function<void(const char* text, EParserMessageLevel level)>;
    using TemplateHook = std::function<void(CQELParser& parser)>;

    CQELParser();
    ~CQELParser();

    void SetIOMode(EIOMode mode);
    int Open(TextView fileName);
    int Read();
    int Write();
    int Close();

    const CDYBCString& FileName() const;
    EFileFormat GetFormat() const;
    void SetFormat(EFileFormat format);
    int GetError() const;
    int SetError(int status);

    /// The top-level templates, in file order.
    CdotQELTemplates& Roots();

    void SetMessageCallback(MessageCallback callback);
    void ReportMessage(TextView text, EParserMessageLevel level) const;
    /// Reports the label followed by the file name, padded to 450 characters.
    void ReportFileMessage(TextView label, EParserMessageLevel level) const;
    /// Reports the line of dashes that frames an error.
    void ReportSeparator() const;
    void SetTemplateHook(TemplateHook hook);
    const TemplateHook& GetTemplateHook() const;

    int GetMajorVersion() const;
    int GetMinorVersion() const;
    int SetVersion(int major, int minor);
    void LoadTemplateSchema(int major, int minor, EFileFormat format);
    /// The definition of a type in the current schema, or null.
    const CdotQELTemplate* FindDefinition(TextView typeName) const;

    void WriteIndent(int tabs);
    int WriteString(TextView text);
};

}  // namespace lanthorn
