#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "lanthorn/fileio/parser/token_writer.h"
#include "lanthorn/fileio/templates/template.h"

namespace lanthorn {

class CCOLLADATemplate;
class CQELFilter;
class TemplateSchema;
class TokenReader;
enum class EOpenMode;

enum class EFileFormat {
    /// dotQEL text, on disk or in the in-memory store.
    kText = 0,
    kBinary = 1,
    kCOLLADA = 2,
};

enum class EIOMode { kRead = 0, kWrite = 1 };

/// The levels of the parser's messages, in rising severity.
enum class EParserMessageLevel { kInfo = 0, kError = 1, kXMLError = 2 };

/// The file name that stands for the process-wide in-memory store. It never touches the disk.
inline constexpr char kMemoryFileName[] = "3DMEMORYBUFFER";

/// One scene file: opens it, reads it into a template tree under the schema of its version, or writes such a tree.
///
/// The sequence is `SetIOMode`, `Open`, one `Read` or `Write`, and `Close`. Tree, schema and version outlive it. The
/// operations on tokens and values are for the read and write callbacks of templates.
class CQELParser {
public:
    using MessageCallback = std::function<void(const char* text, EParserMessageLevel level)>;
    using TemplateHook = std::function<void(CQELParser& parser)>;

    /// What `ReadTemplate` returns besides `kBadTemplate`.
    static constexpr int kTemplateRead = 1;
    /// No template followed the name after all, and the closing brace of the parent has been consumed.
    static constexpr int kNoTemplate = 0;
    /// As a number of parameters.
    static constexpr int kAllParameters = -1;

    CQELParser();
    ~CQELParser();

    // The file

    /// A value that is no mode means reading.
    void SetIOMode(EIOMode mode);
    /// Closes what is open, tells the format from the extension or else from the first bytes, and reads the header of
    /// a dotQEL file. 4 on any failure; also, with the file untouched, when the tree to be written is dotQEL and the
    /// name means COLLADA, or the reverse.
    ///
    /// `Open`, `Read` and `Write` give 4 when memory runs out, and report it; the parser is then closed after `Open`,
    /// and `Read` keeps only the roots that were complete.
    int Open(TextView fileName);
    /// Appends the file's templates to the roots. 45 when a template is damaged, cut off or nested deeper than
    /// `kMaxNestingDepth`; 4 when no file is open for reading. Data that fails between two roots gives 0 with 13 in
    /// the error field, so look at `GetError` too. A COLLADA document gives its root, or 1 after any reported error.
    int Read();
    /// 4 when no file is open for writing; 45 before any byte when the tree is nested deeper than
    /// `kMaxNestingDepth`; else as `WriteTemplate`. A full disk shows only in `Close`.
    int Write();
    /// 4 when any byte could not be written. A disk file whose writing failed is removed, so that no part of a tree
    /// is taken for all of it. Closing a closed parser is no failure.
    int Close();
    /// 45, with a message, when the roots nest deeper than `kMaxNestingDepth`, so that they would not read again.
    int CheckNesting() const;

    const CDYBCString& FileName() const { return m_fileName; }
    EFileFormat GetFormat() const { return m_format; }
    void SetFormat(EFileFormat format) { m_format = format; }
    /// The failure that stopped the current read. It stays until the next `Read`.
    int GetError() const { return m_error; }
    /// Returns the status.
    int SetError(int status) { return m_error = status; }
    /// Origin 0 sets the position and origin 1 adds to it. It is the caller's own mark and moves nothing in the file.
    int Seek(int offset, int origin);
    int GetPosition() const { return m_position; }

    // The tree

    /// The top-level templates, in file order.
    CdotQELTemplates& Roots() { return m_roots; }
    const CdotQELTemplates& Roots() const { return m_roots; }
    /// Copies of the templates of the last read that had no definition.
    const CdotQELTemplates& UnsupportedTemplates() const { return m_unsupported; }

    // Messages

    /// A null callback drops the messages.
    void SetMessageCallback(MessageCallback callback);
    void ReportMessage(TextView text, EParserMessageLevel level) const;
    /// The callback that a parser starts with: errors go to the trace output, before the failed operations that they
    /// explain, and information is dropped.
    static void TraceMessage(const char* text, EParserMessageLevel level);
    /// Reports the label followed by the file name, padded to 450 characters.
    void ReportFileMessage(TextView label, EParserMessageLevel level) const;
    /// Reports the line of dashes that frames an error.
    void ReportSeparator() const;
    /// What the last read of a COLLADA document found damaged, and read on as best it could: one text each, for the
    /// scene to pass on as warnings.
    std::vector<std::string>& ReadWarnings() { return m_readWarnings; }
    /// The hook is called before each template is read.
    void SetTemplateHook(TemplateHook hook);
    const TemplateHook& GetTemplateHook() const { return m_templateHook; }

    // Version and schema

    /// Version 3.50 is (3, 50).
    int GetMajorVersion() const { return m_major; }
    int GetMinorVersion() const { return m_minor; }
    /// Replaces the schema with that of the version in the current format, unless the version is the current one.
    /// An unsupported version is stored too, leaves the schema empty and gives 4.
    int SetVersion(int major, int minor);
    /// Appends to the schema; nothing when the format has no such version.
    void LoadTemplateSchema(int major, int minor, EFileFormat format);
    void ClearTemplateSchema();
    const CdotQELTemplates* GetTemplateSchema() const;
    /// The definition of a type in the current schema, or null.
    const CdotQELTemplate* FindDefinition(TextView typeName) const;
    /// The application's own definitions, which the reader tries after the schema.
    CdotQELTemplates& ExtraDefinitions() { return m_extraDefinitions; }

    static int GetSupportedVersionCount();
    /// 4 for a null pointer or an index out of range.
    static int GetSupportedVersion(int index, int* major, int* minor);
    /// The index of the version, or -1.
    static int FindSupportedVersion(int major, int minor);

    // Reading templates. Values that a read callback leaves unread are reported and skipped.

    /// Reads the template whose type name was the last token, with its children, into the parent or the roots.
    int ReadTemplate(TextView typeName, CdotQELTemplate* parent);
    /// Appends the definition's first `count` parameters, as zeros from a failure on. Returns the error field.
    int ReadGenericParameters(const CdotQELTemplate& definition, CdotQELTemplate& target, int count);
    /// Append an array parameter, or nothing when they fail as `ReadNumbers` does.
    int ReadIntegerArray(CdotQELTemplate& target, std::int64_t count, TextView name);
    int ReadFloatArray(CdotQELTemplate& target, std::int64_t count, TextView name);
    int ReadDoubleArray(CdotQELTemplate& target, std::int64_t count, TextView name);
    /// The first parameter of that name behind those of the owner's definition, or null. Any number of children can
    /// ask while they are read, for the price of one pass over the owner.
    const CdotQELParam* FindCustomValue(const CdotQELTemplate& owner, TextView name);

    // Reading values. These return the error field, which a brace or the end of the data sets to 13.

    /// One value of the variant's type. Doubles have float precision, and nothing is read for an array of numbers.
    int ReadParameterValue(TinyVariant& value);

    /// Appends to an array of numbers of any type, straight from the read buffer. Like the next two it takes a count
    /// as the file gives it: a negative one or one beyond 32 bits is error 13, storage grows only as values arrive,
    /// and nothing is read once the error field is set.
    int ReadNumbers(TinyVariant& array, std::int64_t count);
    /// Reads a table row by row and appends each cell to its column, an array of 32-bit integers.
    int ReadColumns(std::span<TinyVariant* const> columns, std::int64_t rows);
    /// Appends to a list of texts.
    int ReadStrings(TinyVariant& list, std::int64_t count);

    int GetNextTokensAsFloat2(float* a, float* b);
    int GetNextTokensAsFloat3(float* a, float* b, float* c);
    int GetNextTokensAsInteger2(int* a, int* b);
    int GetNextTokensAsInteger3(int* a, int* b, int* c);
    /// Store `count` values, dropping `skip` tokens after each `readRun` values and leaving `gap` elements untouched
    /// after each `writeRun` values. A run below 1 is error 4.
    int GetNextTokensAsFloatArray(int count, int readRun, int skip, int writeRun, int gap, float* out);
    int GetNextTokensAsIntegerArray(int count, int readRun, int skip, int writeRun, int gap, int* out);
    int GetNextTokensAsUnsignedShortArray(int count, int readRun, int skip, int writeRun, int gap, std::uint16_t* out);

    // Reading tokens. A token's text is terminated, and valid until the next token is read.

    static bool IsSeparator(char byte);
    /// 4, leaving no current token, at the end of the data or when it cannot be read.
    int GetNextToken();
    /// Null when there is none.
    TextView GetCurrentToken() const;
    float GetCurrentTokenAsFloat() const;
    /// Whether the current token is a brace without quotes, or there is none.
    bool IsStructureToken() const;
    /// Stores the next token. False for a closing brace, the empty token and any error.
    bool CheckNextToken(CDYBCString& token);
    /// Any token, also a brace. Null, with error 13, when there is none.
    TextView GetNextTokenAsString();
    /// These give null or 0, with error 13, for a brace as well.
    TextView GetNextValueAsString();
    /// Also error 13 for a number that does not fit in 32 bits.
    int GetNextTokenAsInteger();
    float GetNextTokenAsFloat();

    /// Cuts the next token off a text in memory and makes it the current one: the empty token when the text is used
    /// up. Here a backslash escapes only a double quote. Returns 0.
    int ExtractToken(std::string_view& text);
    /// Stores the next token of the text in a number or a string; a boolean is true for "true" in any case. Returns
    /// the error field.
    int ReadVariant(TinyVariant& value, std::string_view& text);

    // Reading bytes

    /// The number of bytes read.
    std::size_t ReadBytes(void* buffer, std::size_t size, std::size_t count);
    /// 4 when there is none.
    int GetNextByte(char& byte);
    /// 0 when there is none.
    signed char GetByte();
    /// Makes the bytes behind a 32-bit little-endian length the current token. False when they are none or cut off.
    bool ReadLengthPrefixedString();
    /// Whether no byte is left, or none can be read.
    bool Eof();

    // Writing

    /// Writes the template with its children. Returns the first failure of a write callback, 16 for a bad index, and
    /// 45 for nesting that could not be read back.
    int WriteTemplate(const CdotQELTemplates& list, int index, int indentation);
    /// The first `count` parameters, each in its own write mode.
    void WriteParameters(const CdotQELTemplate& source, int count, int indentation);
    /// One line, after a line with the count for an array or a list; of an array of numbers only the count is written.
    /// The mode `CdotQELParam::kWriteRaw` leaves out layout and quotes.
    void WriteParameter(const TinyVariant& value, int indentation, std::uint32_t mode = 0);
    /// For numbers, quoted texts and rows.
    TokenWriter& Output() { return m_output; }
    void WriteIndent(int tabs) { m_output.Indent(tabs); }
    /// These return 0: failures show in `Close`.
    int WriteString(TextView text);
    int WriteBytes(const void* buffer, std::size_t size, std::size_t count);

    // COLLADA documents

    /// The first error that the last read of a document reported; empty when there was none.
    const CDYBCString& GetParseErrorText() const { return m_parseErrorText; }

    /// Leaves out of written documents, with all below them: templates of that type, custom parameter sets of that
    /// name, and each "extra" whose first technique has that profile.
    void AddSkippedTemplate(TextView name);
    /// Leaves out this one template, with all below it, and no other of its type.
    void AddSkippedTemplate(const CdotQELTemplate& source);
    void ClearSkippedTemplates();

    /// The element that "#id" names in a library of the kind, which is the name of an instance or of a library:
    /// "instance_material", "library_geometries". Null for any other URL. Takes time linear in the document.
    CCOLLADATemplate* ResolveURL(TextView kind, TextView url) const;

private:
    /// A template whose children are being read.
    struct OpenTemplate {
        const CdotQELTemplate* target;
        /// Filled on first use.
        std::map<std::string_view, const CdotQELParam*> customValues = {};
    };

    int OpenNamedFile(TextView fileName);
    int ReadTree();
    /// Reports that memory ran out while doing it ("reading") and returns 4. It cannot fail itself.
    int ReportOutOfMemory(TextView doing) const noexcept;
    bool IsCOLLADAFile() const;
    EFileFormat SniffFormat() const;
    int OpenForWriting(bool asCOLLADA);
    int OpenForReading(bool asCOLLADA);
    std::string ReadHeaderText() const;
    int ReadDotQELHeader();
    std::unique_ptr<CQELFilter> BuildReadFilterChain(TextView encoding);
    std::unique_ptr<CQELFilter> BuildWriteFilterChain() const;
    bool OpenFilterChain(EOpenMode mode);
    int CloseFilterChain();
    bool IsInMemory() const { return m_fileName == kMemoryFileName; }
    int WriteTree();
    void RemoveWrittenFile() const;

    /// The definition, when given, is that of the type name.
    int ReadTemplate(TextView typeName, const CdotQELTemplate* definition, CdotQELTemplate* parent);
    int ReadChildren(CdotQELTemplate* parent);
    bool FindTypeName(const CdotQELTemplate* parent);
    /// Also keeps the definition of the token, or null, in `m_typeDefinition`.
    bool IsTypeName();
    const CdotQELTemplate* FindReadDefinition(TextView typeName) const;
    int ReadDefinedTemplate(std::unique_ptr<CdotQELTemplate> owned, const CdotQELTemplate& definition,
                            CdotQELTemplate* parent);
    int ReadUnsupportedTemplate(std::unique_ptr<CdotQELTemplate> target, CdotQELTemplate* parent);
    int FailTemplate(const CdotQELTemplate& target) const;
    void ReportTooDeep() const;
    void FailArray();
    int WriteTemplates(const CdotQELTemplates& list, int indentation);

    int ParseCOLLADA();
    int WriteCOLLADA();
    int WriteCOLLADATemplate(CdotQELTemplate& source, int depth);

    CDYBCString m_fileName;
    EIOMode m_mode = EIOMode::kRead;
    EFileFormat m_format = EFileFormat::kText;
    int m_major = 0;
    int m_minor = 0;
    int m_error = 0;
    int m_position = 0;
    /// Outermost first.
    std::vector<OpenTemplate> m_open;
    /// What `IsTypeName` found for the current token.
    const CdotQELTemplate* m_typeDefinition = nullptr;
    /// The direction of the open file, which `SetIOMode` does not change.
    enum class EState { kClosed, kReading, kWriting, kFailedWriting } m_state = EState::kClosed;

    CdotQELTemplates m_roots;
    CdotQELTemplates m_unsupported;
    std::vector<std::string> m_readWarnings;
    CdotQELTemplates m_extraDefinitions;
    std::unique_ptr<TemplateSchema> m_schema;

    std::unique_ptr<CQELFilter> m_chain;
    std::unique_ptr<TokenReader> m_input;
    TokenWriter m_output;

    CDYBCString m_parseErrorText;
    std::vector<std::string> m_skippedTemplates;
    std::vector<Link<const CdotQELTemplate>> m_skippedOnes;

    MessageCallback m_messageCallback = TraceMessage;
    TemplateHook m_templateHook;
};

}  // namespace lanthorn
