// Opening, reading, writing and closing a file, and the parser's messages.
#include "lanthorn/fileio/parser/parser.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <utility>

#include "lanthorn/base/arena.h"
#include "lanthorn/base/number_text.h"
#include "lanthorn/base/status.h"
#include "lanthorn/base/trace.h"
#include "lanthorn/fileio/filters/bin_filter.h"
#include "lanthorn/fileio/filters/buffer_filter.h"
#include "lanthorn/fileio/filters/memory_filter.h"
#include "lanthorn/fileio/parser/file_header.h"
#include "lanthorn/fileio/parser/template_schema.h"
#include "lanthorn/fileio/parser/token_reader.h"

namespace lanthorn {
namespace {

using enum EParserMessageLevel;

constexpr std::size_t kSniffedLength = 200;
constexpr std::size_t kPaddedNameLength = 450;
constexpr std::size_t kSeparatorLength = 73;
/// COLLADA's versions lie below it.
constexpr int kFirstDotQELMajor = 3;

// The error_code overload makes a failed lookup count as no regular file instead of throwing.
bool IsRegularFile(std::string_view name) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(name, ignored);
}

// The text from the last dot on, with the dot: "scene.v2.QEL" gives ".QEL". Without a dot rfind
// gives npos, which min turns into the size, so the result is empty.
TextView ExtensionOf(std::string_view name) {
    return name.substr(std::min(name.rfind('.'), name.size()));
}

std::unique_ptr<CQELFilter> MakeTextChain() {
    return std::make_unique<CBufferFilter>(std::make_unique<CASCIIFilter>());
}

std::unique_ptr<CQELFilter> MakeBinaryChain(int major, int minor) {
    // Pairs compare by major version first: (3, 50) and (2, 99) are legacy, (3, 51) and (4, 0) are
    // not.
    const bool legacy = std::pair(major, minor) <= std::pair(3, 50);
    auto leaf = std::make_unique<CBINFilter>(legacy);
    if (legacy) return std::make_unique<CLegacyFilter>(std::move(leaf));
    return std::make_unique<CBufferFilter>(std::move(leaf));
}

}  // namespace

CQELParser::CQELParser() : m_schema(std::make_unique<TemplateSchema>()), m_input(std::make_unique<TokenReader>()) {}

CQELParser::~CQELParser() {
    Close();
}

void CQELParser::SetIOMode(EIOMode mode) {
    m_mode = mode == EIOMode::kWrite ? mode : EIOMode::kRead;
}

int CQELParser::Seek(int offset, int origin) {
    if (origin == 0) m_position = offset;
    // The sum is formed in 64 bits, because adding two large int values could overflow, which is
    // undefined for signed numbers.
    if (origin == 1) m_position = static_cast<int>(std::int64_t{m_position} + offset);
    return kOk;
}

int CQELParser::Open(TextView fileName) {
    try {
        return OpenNamedFile(fileName);
    } catch (const std::bad_alloc&) {
        // Drops a chain that was built before memory ran out, and leaves the state closed, before
        // the report asks for memory of its own.
        Close();
        return ReportOutOfMemory("opening");
    }
}

int CQELParser::OpenNamedFile(TextView fileName) {
    m_fileName.SetText(fileName);
    const bool reading = m_mode == EIOMode::kRead;
    if (reading && !IsInMemory() && !IsRegularFile(m_fileName.View())) return kFailed;

    const int closeStatus = TraceFailure(Close(), "CQELParser::Close");
    // This has to come before the file is opened for writing: for an extension that is neither
    // .dae nor .qel, the format is told from the bytes that the file already holds.
    const bool asCOLLADA = IsCOLLADAFile();
    if (closeStatus != kOk) return closeStatus;

    const int status = reading ? OpenForReading(asCOLLADA) : OpenForWriting(asCOLLADA);
    // Close has left the state at kClosed, and it stays so when opening fails. Read and Write then
    // return 4 without touching the chain.
    if (status == kOk) m_state = reading ? EState::kReading : EState::kWriting;
    return status;
}

bool CQELParser::IsCOLLADAFile() const {
    const TextView extension = ExtensionOf(m_fileName.View());
    const bool isCOLLADA = extension.EqualsIgnoringCase(".dae");
    if (!isCOLLADA && !extension.EqualsIgnoringCase(".qel")) return SniffFormat() == EFileFormat::kCOLLADA;
    ReportMessage(isCOLLADA ? "Parser recognizes a COLLADA file" : "Parser recognizes a dotQEL file", kInfo);
    return isCOLLADA;
}

/// What cannot be told is reported, and then tried as dotQEL.
EFileFormat CQELParser::SniffFormat() const {
    std::string start;
    if (!IsInMemory()) {
        DYFile file(m_fileName, EOpenMode::kReadText);
        if (!file) {
            ReportFileMessage("Error opening file: ", kError);
            return EFileFormat::kText;
        }
        start.resize(kSniffedLength);
        // The second resize cuts the text to the bytes that were read, so a file shorter than 200
        // bytes leaves no zeros at the end.
        start.resize(file.read(start.data(), 1, start.size()));
    }
    // Both marks must lie within the sniffed bytes. Any other XML is reported as unrecognized and
    // goes on as dotQEL, where the header check refuses it.
    if (start.starts_with("<?xml") && TextView(start).Contains("COLLADA")) return EFileFormat::kCOLLADA;
    if (!start.starts_with("qel ")) ReportFileMessage("Unrecognized format: ", kError);
    return EFileFormat::kText;
}

int CQELParser::OpenForWriting(bool asCOLLADA) {
    const bool holdsCOLLADA = m_format == EFileFormat::kCOLLADA;
    // A new parser holds neither kind: its format is text, it has no roots and its version is 0.0,
    // so either kind of name can be opened. Once its version is 3.50, a COLLADA name is refused
    // even without roots.
    const bool holdsDotQEL = !holdsCOLLADA && (m_roots.GetCount() > 0 || m_major >= kFirstDotQELMajor);
    if (asCOLLADA ? holdsDotQEL : holdsCOLLADA) return kFailed;
    // A document has one root element. What stands beside it, as the templates that a plain scene adds to a document
    // that it read, would follow its end tag.
    if (asCOLLADA && m_roots.GetCount() > 1) {
        ReportMessage("PLX - A COLLADA document has only one root", kError);
        return kFailed;
    }

    if (asCOLLADA) m_format = EFileFormat::kCOLLADA;
    m_chain = BuildWriteFilterChain();
    if (!OpenFilterChain(m_format == EFileFormat::kBinary ? EOpenMode::kWriteBinary : EOpenMode::kWriteText)) {
        return kFailed;
    }
    // The output gets a plain pointer while m_chain keeps the ownership, so Close must detach it
    // before the chain is destroyed.
    m_output.Attach(m_chain.get());
    return kOk;
}

int CQELParser::OpenForReading(bool asCOLLADA) {
    if (asCOLLADA) {
        // No filter chain is built for a document. m_chain stays null, which CloseFilterChain
        // counts as success.
        m_format = EFileFormat::kCOLLADA;
        return kOk;
    }
    // The header is read through a file of its own, since its encoding decides which chain is to
    // be opened.
    if (const int status = ReadDotQELHeader(); status != kOk) return status;
    if (!OpenFilterChain(EOpenMode::kReadBinary)) return kFailed;
    m_input->Attach(m_chain.get());
    return kOk;
}

std::string CQELParser::ReadHeaderText() const {
    if (IsInMemory()) {
        // The store keeps the line without its end.
        const std::string line = Join(CMemoryFilter::GetStoredHeader());
        // Parse refuses a line without an end, so one is put back. An empty store stays empty and
        // makes ReadDotQELHeader return 4.
        return line.empty() ? line : line + '\n';
    }
    DYFile file(m_fileName, EOpenMode::kReadBinary);
    if (!file) ReportFileMessage("Error opening file: ", kError);
    return FileHeader::ReadText(file);
}

int CQELParser::ReadDotQELHeader() {
    const std::string text = ReadHeaderText();
    if (text.empty()) return kFailed;
    const std::optional<FileHeader> header = FileHeader::Parse(text);
    if (!header) {
        ReportFileMessage("Header format incorrect in file: ", kError);
        return kFailed;
    }

    // The schema goes by format and version, which may still be those of a document read before.
    if (m_format == EFileFormat::kCOLLADA) {
        m_format = EFileFormat::kText;
        m_major = m_minor = 0;
    }
    if (TraceFailure(SetVersion(header->majorVersion, header->minorVersion), "QELParser::ReadDotQELHeader") != kOk) {
        const std::string version = Join(FormatInt(m_major), ".", FormatInt(m_minor));
        ReportFileMessage(Join("Unrecognized file version in header (", version, "): "), kError);
        return kFailed;
    }

    // Comes after SetVersion because a binary chain depends on the stored version: up to 3.50 it
    // is built from the legacy filter.
    m_chain = BuildReadFilterChain(header->encoding);
    if (!m_chain) {
        // Passing c_str ends the encoding at a zero byte, which a damaged header can contain.
        // ReportMessage hands on a terminated string, so a zero byte in the middle would hide the
        // file name behind it.
        ReportFileMessage(Join("Unrecognized file format in header (", header->encoding.c_str(), "): "), kError);
        return kFailed;
    }
    m_chain->SetHeader(text);
    return kOk;
}

/// Also sets the format. Null for an encoding that this file cannot have.
std::unique_ptr<CQELFilter> CQELParser::BuildReadFilterChain(TextView encoding) {
    const bool isBinary = encoding == CBINFilter::kFormat;
    // The store takes its own encoding and no other, and a disk file takes binary or text. The
    // check stands before the assignment, so a refused encoding leaves the format as it was.
    if (IsInMemory() ? encoding != CMemoryFilter::kFormat : !isBinary && encoding != CASCIIFilter::kFormat)
        return nullptr;
    m_format = isBinary ? EFileFormat::kBinary : EFileFormat::kText;
    // Both directions use the same filters.
    return BuildWriteFilterChain();
}

std::unique_ptr<CQELFilter> CQELParser::BuildWriteFilterChain() const {
    // The name outranks the format: the in-memory store gets its own filter even when the format
    // is binary.
    if (IsInMemory()) return std::make_unique<CMemoryFilter>();
    switch (m_format) {
        case EFileFormat::kText:
        case EFileFormat::kCOLLADA: return MakeTextChain();
        case EFileFormat::kBinary: return MakeBinaryChain(m_major, m_minor);
    }
    // Reached when m_format is none of the enumerators, which a cast value given to SetFormat can
    // cause. OpenFilterChain treats the null chain as a failure.
    return nullptr;
}

bool CQELParser::OpenFilterChain(EOpenMode mode) {
    return m_chain && m_chain->Open(m_fileName, mode);
}

int CQELParser::CloseFilterChain() {
    return m_chain && m_chain->Close() != kOk ? kFailed : kOk;
}

int CQELParser::Read() {
    if (m_state != EState::kReading) return kFailed;
    m_error = kOk;
    m_readWarnings.clear();
    try {
        return ReadTree();
    } catch (const std::bad_alloc&) {
        // The root that was being read went with the unwinding, and its children with it.
        m_open.clear();
        return SetError(ReportOutOfMemory("reading"));
    }
}

int CQELParser::ReadTree() {
    if (m_format == EFileFormat::kCOLLADA) return ParseCOLLADA();

    m_unsupported.Clear();
    // A file of many small templates makes many templates and parameter blocks.
    const Arena::ThreadScope arena;
    const int status = ReadChildren(nullptr);
    return status == kOk ? kOk : SetError(status);
}

int CQELParser::Write() {
    if (m_state != EState::kWriting) return kFailed;
    int status = kFailed;
    try {
        status = WriteTree();
    } catch (const std::bad_alloc&) {
        status = ReportOutOfMemory("writing");
    }
    // From here on a second Write is refused, and Close removes the disk file.
    if (status != kOk) m_state = EState::kFailedWriting;
    return status;
}

int CQELParser::WriteTree() {
    if (const int status = CheckNesting()) return status;
    if (m_format == EFileFormat::kCOLLADA) return WriteCOLLADA();

    // The header must be set before WriteHeader puts it out. For version 3.50 and a leaf format of
    // "txt" it is "qel 0350txt 0032" and two line feeds.
    m_chain->SetHeader(FileHeader{m_major, m_minor, Join(m_chain->GetLeafFormat())}.ToText());
    m_chain->WriteHeader();
    return WriteTemplates(m_roots, 0);
}

int CQELParser::Close() {
    // The old state is kept for the decisions below, while the parser already counts as closed; a
    // second Close finds no chain and returns 0.
    const EState closed = std::exchange(m_state, EState::kClosed);
    // Both are detached while the chain still exists, because they hold plain pointers to it.
    m_input->Attach(nullptr);
    m_output.Attach(nullptr);
    const int status = CloseFilterChain();
    m_chain.reset();
    if (closed == EState::kWriting && status != kOk) ReportFileMessage("Error writing file: ", kError);
    // A failure to close matters for the file just when it was being written, since the last bytes
    // may not have arrived. After a failed Write the file goes even if closing succeeds, and
    // without a further message.
    if (closed == EState::kFailedWriting || (closed == EState::kWriting && status != kOk)) RemoveWrittenFile();
    return status;
}

void CQELParser::RemoveWrittenFile() const {
    std::error_code ignored;
    const std::string_view name = m_fileName.View();
    // The regular-file test keeps a device such as /dev/null from being removed. A removal that
    // fails is passed over in silence.
    if (!IsInMemory() && IsRegularFile(name)) std::filesystem::remove(name, ignored);
}

void CQELParser::SetMessageCallback(MessageCallback callback) {
    m_messageCallback = std::move(callback);
}

void CQELParser::TraceMessage(const char* text, EParserMessageLevel level) {
    // The padding of a file name is for a fixed-width display.
    if (level != kInfo) DYTrace("%s\n", std::string(TextView(text).Trimmed()).c_str());
}

void CQELParser::ReportMessage(TextView text, EParserMessageLevel level) const {
    if (m_messageCallback) m_messageCallback(std::string(text).c_str(), level);
}

void CQELParser::ReportFileMessage(TextView label, EParserMessageLevel level) const {
    std::string name(m_fileName.View());
    // Pads and never cuts: a name of 12 characters gets 438 blanks, one of 500 stays whole.
    name.resize(std::max(name.size(), kPaddedNameLength), ' ');
    ReportMessage(Join(label, name), level);
}

// Joining and padding the message need memory, so a second bad_alloc is caught here. As the
// function is noexcept, an exception of another type from the message callback would end the
// program.
int CQELParser::ReportOutOfMemory(TextView doing) const noexcept {
    DYTrace("ERROR : %s\n", "out of memory");
    try {
        ReportFileMessage(Join("Out of memory ", doing, " file: "), kError);
    } catch (const std::bad_alloc&) {
        // The trace has said it.
    }
    return kFailed;
}

void CQELParser::ReportSeparator() const {
    ReportMessage(std::string(kSeparatorLength, '-'), kInfo);
}

void CQELParser::SetTemplateHook(TemplateHook hook) {
    m_templateHook = std::move(hook);
}

}  // namespace lanthorn
