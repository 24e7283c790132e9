// Feeds a `DocumentBuilder` from the XML library's SAX2 events.
#include "lanthorn/fileio/xml/collada_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include "lanthorn/base/arena.h"
#include "lanthorn/base/file.h"
#include "lanthorn/base/number_text.h"
#include "lanthorn/base/status.h"
#include "lanthorn/fileio/parser/parser.h"
#include "lanthorn/fileio/xml/document_builder.h"
#include "lanthorn/fileio/xml/utf8_widener.h"
#include "lanthorn/fileio/xml/value_types.h"
#include "lanthorn/fileio/xml/xml_scanner.h"
#include "lanthorn/fileio/xml/xml_text.h"

namespace lanthorn {
namespace {

using xercesc::XMLUni;

constexpr XMLSize_t kMaxEntityExpansions = 10'000;
constexpr int kMaxAttributeDeclarations = 256;
/// The library searches the declarations that are in scope, one by one, for every name.
constexpr int kMaxNamespacesInScope = 1024;
/// Long texts then arrive in pieces that stay in the cache.
constexpr XMLSize_t kInputBufferSize = 32768;
constexpr std::size_t kMaxMessageLength = 4096;

/// Turns the library's UTF-16 into UTF-8, piece by piece. A piece may end between the halves of a surrogate pair.
class Narrower {
public:
    void Append(std::string& out, std::span<const XMLCh> units) {
        while (units.size() >= kLongRun && AppendIfASCII<kLongRun>(out, units)) units = units.subspan(kLongRun);
        while (units.size() >= kShortRun && AppendIfASCII<kShortRun>(out, units)) units = units.subspan(kShortRun);
        while (!units.empty()) {
            const auto ascii = std::ranges::find_if(units, [](XMLCh unit) { return unit >= 0x80; });
            AppendASCII(out, {units.begin(), ascii});
            units = {ascii, units.end()};
            if (units.empty()) break;
            AppendUnit(out, units.front());
            units = units.subspan(1);
        }
    }

    /// For a whole text that ends with a zero unit, such as the value of an attribute: most are short and ASCII, which
    /// one pass narrows as it measures and checks, a short run at a time.
    static void AppendWhole(std::string& out, const XMLCh* text) {
        const std::size_t start = out.size();
        std::array<char, kShortRun> bytes;
        XMLCh allBits = 0;
        const XMLCh* unit = text;
        for (std::size_t taken = kShortRun; taken == kShortRun; unit += taken) {
            for (taken = 0; taken < kShortRun && unit[taken] != 0; ++taken) {
                allBits |= unit[taken];
                bytes[taken] = static_cast<char>(unit[taken]);
            }
            out.append(bytes.data(), taken);
        }
        if (allBits < 0x80) return;
        out.resize(start);
        Narrower().Append(out, {text, static_cast<std::size_t>(unit - text)});
    }

private:
    // A fixed length lets the compiler narrow many units at a time: the long runs are for long texts, the short ones
    // for the values and words that fill most documents.
    static constexpr std::size_t kLongRun = 128;
    static constexpr std::size_t kShortRun = 16;

    /// The first `kLength` units, which there must be, unless one of them is no ASCII.
    template <std::size_t kLength>
    static bool AppendIfASCII(std::string& out, std::span<const XMLCh> units) {
        std::array<char, kLength> bytes;
        XMLCh allBits = 0;
        for (std::size_t i = 0; i < kLength; ++i) {
            allBits |= units[i];
            bytes[i] = static_cast<char>(units[i]);
        }
        if (allBits < 0x80) out.append(bytes.data(), kLength);
        return allBits < 0x80;
    }

    static void AppendASCII(std::string& out, std::span<const XMLCh> units) {
        const std::size_t start = out.size();
        out.resize(start + units.size());
        char* to = out.data() + start;
        for (; units.size() >= kShortRun; units = units.subspan(kShortRun), to += kShortRun) {
            for (std::size_t i = 0; i < kShortRun; ++i) to[i] = static_cast<char>(units[i]);
        }
        std::ranges::transform(units, to, [](XMLCh unit) { return static_cast<char>(unit); });
    }

    void AppendUnit(std::string& out, char32_t unit) {
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if ((unit & 0xFC00) == 0xD800) {
            m_highBits = unit & 0x3FF;
        } else {
            AppendUTF8(out, (unit & 0xFC00) == 0xDC00 ? 0x10000 + (m_highBits << 10 | (unit & 0x3FF)) : unit);
        }
    }

    char32_t m_highBits = 0;
};

std::string Narrow(const XMLCh* text) {
    std::string narrow;
    Narrower().Append(narrow, {text, xercesc::XMLString::stringLen(text)});
    return narrow;
}

/// Keeps the library initialised. It counts its users, but not safely across threads.
///
/// The first user keeps it for the rest of the process, so that no later one allocates here. Memory that runs out
/// while it initialises leaves it half made, and it can neither be given up nor tried again: that use and every later
/// one is `std::bad_alloc`.
class XercesPlatform {
public:
    XercesPlatform() {
        const std::lock_guard lock(s_mutex);
        if (s_unusable) throw std::bad_alloc();
        try {
            xercesc::XMLPlatformUtils::Initialize("en_US");
            if (!s_kept) xercesc::XMLPlatformUtils::Initialize("en_US");
            s_kept = true;
        } catch (const xercesc::OutOfMemoryException&) {
            s_unusable = true;
            throw std::bad_alloc();
        } catch (const std::bad_alloc&) {
            s_unusable = true;
            throw;
        }
    }
    XercesPlatform(const XercesPlatform&) = delete;
    XercesPlatform& operator=(const XercesPlatform&) = delete;
    ~XercesPlatform() {
        const std::lock_guard lock(s_mutex);
        xercesc::XMLPlatformUtils::Terminate();
    }

private:
    static inline std::mutex s_mutex;
    static inline bool s_kept = false;
    static inline bool s_unusable = false;
};

/// The memory of one parse. The library loses some of it when an error interrupts a DTD, so the rest is freed here.
class ParseMemory final : public xercesc::MemoryManager {
public:
    MemoryManager* getExceptionMemoryManager() override { return xercesc::XMLPlatformUtils::fgMemoryManager; }
    void* allocate(XMLSize_t size) override {
        auto block = std::make_unique_for_overwrite<std::byte[]>(size);
        void* address = block.get();
        m_blocks.emplace(address, std::move(block));
        return address;
    }
    void deallocate(void* address) override { m_blocks.erase(address); }

private:
    std::unordered_map<void*, std::unique_ptr<std::byte[]>> m_blocks;
};

/// Thrown from the stream of a document that it cannot widen: one that is no strict UTF-8, or a library that asks for
/// too little at a time.
struct NotWidened {};

/// Opens the file by its 8-bit name. The library's own file source fails on names that the locale cannot spell.
///
/// The library loses a stream when memory runs out before its reader takes the stream over, so the source deletes
/// whatever stream is still open when it goes.
class FileSource final : public xercesc::InputSource {
public:
    /// The stream of a document that is to be UTF-8 gives the library its characters as UTF-16, which it takes
    /// much faster than bytes, and throws `NotWidened` where it cannot. A byte order mark goes with them, and the
    /// library skips it as it skips that of UTF-8.
    explicit FileSource(TextView path, bool widensUTF8 = false) : m_path(path), m_widensUTF8(widensUTF8) {
        setSystemId(u"document");
        if (widensUTF8) {
            setEncoding(std::endian::native == std::endian::little ? XMLUni::fgUTF16LEncodingString
                                                                   : XMLUni::fgUTF16BEncodingString);
        }
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    ~FileSource() override {
        for (Stream* stream : std::exchange(m_openStreams, {})) delete stream;
    }

    xercesc::BinInputStream* makeStream() const override {
        auto stream = std::make_unique<Stream>(m_path, m_openStreams, m_widensUTF8);
        if (!stream->file) throw RefusedDocument("the file cannot be opened");
        return stream.release();
    }

private:
    struct Stream final : xercesc::BinInputStream {
        Stream(TextView path, std::set<Stream*>& open, bool widensUTF8)
            : file(path, EOpenMode::kReadBinary), openStreams(open) {
            if (widensUTF8) widener.emplace(file);
            openStreams.insert(this);
        }
        Stream(const Stream&) = delete;
        Stream& operator=(const Stream&) = delete;
        ~Stream() override { openStreams.erase(this); }

        XMLFilePos curPos() const override { return widener ? unitBytes : file.tell(); }
        XMLSize_t readBytes(XMLByte* buffer, XMLSize_t size) override {
            if (!widener) return file.read(buffer, 1, size);
            const std::optional<std::size_t> units = widener->Read(buffer, size / sizeof(XMLCh));
            if (!units) throw NotWidened();
            unitBytes += *units * sizeof(XMLCh);
            return *units * sizeof(XMLCh);
        }
        const XMLCh* getContentType() const override { return nullptr; }

        DYFile file;
        std::set<Stream*>& openStreams;
        /// For a document that is to be UTF-8.
        std::optional<UTF8Widener> widener;
        /// How many bytes of units the library has had.
        XMLFilePos unitBytes = 0;
    };

    std::string m_path;
    bool m_widensUTF8;
    mutable std::set<Stream*> m_openStreams;
};

constexpr std::string_view kUTF8ByteOrderMark = "\xEF\xBB\xBF";

/// The bytes at the start of the file; none when it cannot be read.
std::string StartOfFile(TextView path) {
    constexpr std::size_t kSniffedLength = 4096;
    DYFile file(path, EOpenMode::kReadBinary);
    if (!file) return {};
    std::string start(kSniffedLength, '\0');
    start.resize(file.read(start.data(), 1, start.size()));
    return start;
}

/// Whether the start of a document leaves its bytes to be read as UTF-8: it declares no encoding, or that one.
bool LeavesUTF8(std::string_view start) {
    constexpr std::string_view kBlanks = " \t\r\n";
    if (start.starts_with(kUTF8ByteOrderMark)) start.remove_prefix(kUTF8ByteOrderMark.size());
    if (!start.starts_with("<?xml") || start.find_first_of(kBlanks) != 5) return true;
    std::string_view declaration = start.substr(0, start.find("?>"));
    // A version number cannot spell it, so this is the encoding's name, or the declaration is broken.
    const std::size_t name = declaration.find("encoding");
    if (name == std::string_view::npos) return true;
    declaration.remove_prefix(name + std::string_view("encoding").size());
    declaration.remove_prefix(std::min(declaration.find_first_not_of(kBlanks), declaration.size()));
    if (!declaration.starts_with('=')) return false;
    declaration.remove_prefix(std::min(declaration.find_first_not_of(kBlanks, 1), declaration.size()));
    if (!declaration.starts_with('"') && !declaration.starts_with('\'')) return false;
    const std::size_t close = declaration.find(declaration.front(), 1);
    return close != std::string_view::npos && TextView(declaration.substr(1, close - 1)).EqualsIgnoringCase("UTF-8");
}

/// Whether the start of a document shows its root element, in 8-bit text, with nothing before it but blanks,
/// comments and processing instructions: then it has no DTD, and a scanner that ignores DTDs reads it the same.
bool ShowsNoDTD(std::string_view start) {
    if (start.starts_with(kUTF8ByteOrderMark)) start.remove_prefix(kUTF8ByteOrderMark.size());
    // A wider encoding spells its markup with zero bytes.
    if (start.find('\0') != std::string_view::npos) return false;
    for (;;) {
        start.remove_prefix(std::min(start.find_first_not_of(" \t\r\n"), start.size()));
        std::string_view end;
        if (start.starts_with("<?")) {
            end = "?>";
        } else if (start.starts_with("<!--")) {
            end = "-->";
        } else {
            const auto isNameStart = [](unsigned char byte) {
                return std::isalpha(byte) || byte == '_' || byte == ':' || byte >= 0x80;
            };
            return start.size() > 1 && start[0] == '<' && isNameStart(static_cast<unsigned char>(start[1]));
        }
        const std::size_t close = start.find(end, 2);
        if (close == std::string_view::npos) return false;
        start.remove_prefix(close + end.size());
    }
}

/// How the library scans a document.
enum class EScan {
    /// Applies an internal DTD, within limits.
    kWithDTD,
    /// Only checks that the document is well-formed: for a document that is known to have no DTD.
    kWithoutDTD,
    /// As `kWithoutDTD`, and takes every name as it is spelt, prefix and all. For a document that keeps the rules of
    /// `PlainNameRules`, the same as `kWithoutDTD`, and faster.
    kPlainNames,
};

/// Parses the source and nothing else: no DTD, entity or schema is loaded, from a file or from the network.
void Parse(const xercesc::InputSource& source, xercesc::DefaultHandler& handler, ParseMemory& memory, EScan scan) {
    xercesc::SecurityManager limits;
    limits.setEntityExpansionLimit(kMaxEntityExpansions);
    const bool withoutDTD = scan != EScan::kWithDTD;

    const std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader(&memory));
    if (withoutDTD) {
        reader->setProperty(XMLUni::fgXercesScannerName, const_cast<XMLCh*>(XMLUni::fgWFXMLScanner));
    }
    reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, scan != EScan::kPlainNames);
    reader->setFeature(XMLUni::fgSAX2CoreValidation, false);
    reader->setFeature(XMLUni::fgXercesSchema, false);
    reader->setFeature(XMLUni::fgXercesLoadSchema, false);
    reader->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    reader->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader->setFeature(XMLUni::fgSAX2CoreNameSpacePrefixes, true);
    // That scanner counts the predefined entities as expansions too, and without a DTD there are no others.
    if (!withoutDTD) reader->setProperty(XMLUni::fgXercesSecurityManager, &limits);
    reader->setInputBufferSize(kInputBufferSize);
    reader->setContentHandler(&handler);
    reader->setDeclarationHandler(&handler);
    reader->setErrorHandler(&handler);
    reader->parse(source);
}

/// The message of the exception that ends the parse, or the empty text. The platform must outlive the call.
std::string FailureOfParse(const xercesc::InputSource& source, xercesc::DefaultHandler& handler,
                           EScan scan = EScan::kWithDTD) {
    ParseMemory memory;
    try {
        Parse(source, handler, memory, scan);
        return {};
    } catch (const RefusedDocument& refusal) {
        return refusal.what();
    } catch (const xercesc::XMLException& exception) {
        return Join("XML exception: ", Narrow(exception.getMessage()));
    } catch (const xercesc::SAXException& exception) {
        return Join("SAX exception: ", Narrow(exception.getMessage()));
    } catch (const xercesc::OutOfMemoryException&) {
        return "out of memory";
    } catch (const std::bad_alloc&) {
        return "out of memory";
    }
}

/// Bounds what the entities of a document expand to. The library only counts expansions, and none within the DTD.
class EntityLimits {
public:
    /// The smaller the file, the fewer references it can hold, and the longer an entity may be.
    explicit EntityLimits(std::int64_t fileSize)
        : m_maxLength(std::max<std::int64_t>(256, 12'000'000 / std::max<std::int64_t>(fileSize, 1))) {}

    void Declare(const std::string& name, std::string_view value) {
        if (name.starts_with('%') && TextView(value).Contains("%")) {
            throw RefusedDocument("nested parameter entities are not supported");
        }
        std::int64_t length = std::ssize(value);
        for (std::size_t at = value.find('&'); at != value.npos; at = value.find('&', at + 1)) {
            if (value.substr(at).starts_with("&#")) continue;
            const auto inner = m_lengths.find(value.substr(at + 1, value.find(';', at) - at - 1));
            if (inner == m_lengths.end()) throw RefusedDocument(Join("entity '", name, "' uses an undeclared entity"));
            length += inner->second;
        }
        if (length > m_maxLength) throw RefusedDocument(Join("entity '", name, "' expands to too much text"));
        m_lengths.emplace(name, length);
    }

private:
    std::int64_t m_maxLength;
    std::map<std::string, std::int64_t, std::less<>> m_lengths{
        {"amp", 0}, {"lt", 0}, {"gt", 0}, {"quot", 0}, {"apos", 0}};
};

/// Bounds what attribute declarations cost: each takes time in every element of its name, and a default takes memory.
class AttributeLimits {
public:
    explicit AttributeLimits(std::int64_t fileSize) : m_unclaimedBytes(64 * fileSize + 1'000'000) {}

    /// The default is null when there is none.
    void Declare(const XMLCh* element, std::u16string_view name, const XMLCh* defaultValue) {
        if (++m_declarations > kMaxAttributeDeclarations) throw RefusedDocument("too many attribute declarations");
        if (!defaultValue) return;
        m_defaultBytes[element] += sizeof(CdotQELParam) + name.size() + xercesc::XMLString::stringLen(defaultValue);
    }

    void ClaimDefaults(const XMLCh* element) {
        if (m_defaultBytes.empty()) return;
        const auto bytes = m_defaultBytes.find(std::u16string_view(element));
        if (bytes != m_defaultBytes.end()) m_unclaimedBytes -= bytes->second;
        if (m_unclaimedBytes < 0) throw RefusedDocument("default attributes expand to too much text");
    }

private:
    int m_declarations = 0;
    std::int64_t m_unclaimedBytes;
    std::map<std::u16string, std::int64_t, std::less<>> m_defaultBytes;
};

/// "1.4.1" is (1, 41).
std::pair<int, int> ParseVersion(std::string_view text) {
    constexpr std::string_view kSeparators = ".\n\t";
    std::array<int, 3> numbers{};
    for (int& number : numbers) {
        text.remove_prefix(std::min(text.find_first_not_of(kSeparators), text.size()));
        number = std::clamp(ParseInt(text), 0, 9999);
        text.remove_prefix(std::min(text.find_first_of(kSeparators), text.size()));
    }
    return {numbers[0], 10 * numbers[1] + numbers[2]};
}

/// What a name is to a reading with plain names.
enum class ENameKind : std::uint8_t {
    kPlain,
    /// "xmlns", which declares the default namespace.
    kDefaultNamespace,
    /// "xmlns:xsi", which binds the prefix that nearly every document gives the schema instance.
    kSchemaInstanceBinding,
    /// "xsi:schemaLocation" or "xsi:noNamespaceSchemaLocation", which say where the schemas are.
    kSchemaLocation,
    /// Any other with a prefix.
    kPrefixed,
};

ENameKind KindOfName(std::string_view name) {
    constexpr std::pair<std::string_view, ENameKind> kKinds[] = {
        {"xmlns", ENameKind::kDefaultNamespace},
        {"xmlns:xsi", ENameKind::kSchemaInstanceBinding},
        {"xsi:schemaLocation", ENameKind::kSchemaLocation},
        {"xsi:noNamespaceSchemaLocation", ENameKind::kSchemaLocation},
    };
    const auto* const kind = std::ranges::find(kKinds, name, &std::pair<std::string_view, ENameKind>::first);
    if (kind != std::end(kKinds)) return kind->second;
    return name.find(':') != name.npos ? ENameKind::kPrefixed : ENameKind::kPlain;
}

/// A name of a document's elements and attributes, which its many uses share.
struct SharedName {
    CDYBCString text;
    ENameKind kind = ENameKind::kPlain;
    ElementNameKind element;
    /// "COLLADA", whose "version" is the document's.
    bool isCOLLADA = false;
    /// Its `CommonAttributeNumber`.
    std::uint8_t commonAttribute = kUncommonAttribute;

    /// As "xsi:schemaLocation" is.
    bool IsPrefixed() const { return kind >= ENameKind::kSchemaInstanceBinding; }
};

/// FNV-1a, one unit at a time: names are short, and a general hash costs more than the name.
constexpr std::uint64_t kNameHashStart = 0xcbf29ce484222325;
constexpr std::uint64_t HashNameUnit(std::uint64_t hash, char16_t unit) {
    return (hash ^ unit) * 0x100000001b3;
}

/// A hash of a name of bytes, taken eight at a time where there are as many: the scanner's names need no
/// conversion, so the hash is most of the cost of finding one. The words of a short name overlap.
std::uint64_t HashNameBytes(std::string_view name) {
    const auto word = [&](std::size_t at) {
        std::uint64_t bytes;
        std::memcpy(&bytes, name.data() + at, sizeof(bytes));
        return bytes;
    };
    const auto half = [&](std::size_t at) {
        std::uint32_t bytes;
        std::memcpy(&bytes, name.data() + at, sizeof(bytes));
        return std::uint64_t{bytes};
    };
    const auto mix = [](std::uint64_t hash, std::uint64_t bytes) { return (hash ^ bytes) * 0x9E3779B97F4A7C15; };
    const std::size_t size = name.size();
    std::uint64_t hash = kNameHashStart ^ size;
    if (size >= sizeof(std::uint64_t)) {
        for (std::size_t at = 0; at + sizeof(std::uint64_t) < size; at += sizeof(std::uint64_t)) {
            hash = mix(hash, word(at));
        }
        hash = mix(hash, word(size - sizeof(std::uint64_t)));
    } else if (size >= sizeof(std::uint32_t)) {
        hash = mix(hash, half(0) | half(size - sizeof(std::uint32_t)) << 32);
    } else if (size > 0) {
        const auto byte = [&](std::size_t at) { return std::uint64_t{static_cast<unsigned char>(name[at])}; };
        hash = mix(hash, byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16);
    }
    // The table picks a place by the low bits, which the high bits of a product also reach this way.
    return hash ^ (hash >> 32);
}

/// The names of a document, each stored once, and found by their spelling in units of the reader's text.
template <typename Unit>
class NameTable {
public:
    struct Entry {
        std::uint64_t hash;
        std::basic_string<Unit> key;
        SharedName name;
    };

    /// The hash is the same function of every key of the table. Only a new name is converted.
    const Entry& Find(std::basic_string_view<Unit> key, std::uint64_t hash) {
        std::size_t slot = hash & (m_slots.size() - 1);
        for (; m_slots[slot]; slot = (slot + 1) & (m_slots.size() - 1)) {
            const Entry& entry = *m_slots[slot];
            // A comparison of bytes, which the library does many at a time.
            if (entry.hash == hash && entry.key.size() == key.size() &&
                std::memcmp(entry.key.data(), key.data(), key.size() * sizeof(Unit)) == 0) {
                return entry;
            }
        }
        return Add(key, hash, slot);
    }

private:
    /// `slot` is the free one where the search ended.
    Entry& Add(std::basic_string_view<Unit> key, std::uint64_t hash, std::size_t slot) {
        std::string narrow;
        if constexpr (std::is_same_v<Unit, char>) {
            narrow = key;
        } else {
            Narrower().Append(narrow, {key.data(), key.size()});
        }
        Entry& entry = m_entries.emplace_back(Entry{
            hash,
            std::basic_string<Unit>(key),
            {CDYBCString(TextView{narrow}), KindOfName(narrow), ElementNameKind(narrow), narrow == "COLLADA",
             CommonAttributeNumber(narrow)},
        });
        // At most half of the slots are taken, so that a search soon meets a free one.
        if (2 * m_entries.size() <= m_slots.size()) {
            m_slots[slot] = &entry;
        } else {
            m_slots.assign(2 * m_slots.size(), nullptr);
            for (Entry& kept : m_entries) {
                std::size_t free = kept.hash & (m_slots.size() - 1);
                while (m_slots[free]) free = (free + 1) & (m_slots.size() - 1);
                m_slots[free] = &kept;
            }
        }
        return entry;
    }

    std::deque<Entry> m_entries;
    /// A power of two of them.
    std::vector<Entry*> m_slots = std::vector<Entry*>(64);
};

/// The names of a document's elements and attributes as the library spells them.
class SharedNames {
public:
    using Name = SharedName;

    const Name& Of(const XMLCh* name) {
        // The library mostly spells a name where it spelt it last time: always, for the name of an element.
        // Spellings lie at multiples of a few bytes apart, which their product with an odd number mixes into the
        // bits that pick a place.
        const std::uint64_t mixed = std::uint64_t{reinterpret_cast<std::uintptr_t>(name)} * 0x9E3779B97F4A7C15;
        Recent& recent = m_recent[mixed >> (64 - kRecentBits)];
        if (recent.entry && recent.spelling == name && Spells(recent.entry->key, name)) return recent.entry->name;
        std::uint64_t hash = kNameHashStart;
        std::size_t length = 0;
        for (; name[length] != 0; ++length) hash = HashNameUnit(hash, name[length]);
        recent = {&m_table.Find({name, length}, hash), name};
        return recent.entry->name;
    }

private:
    struct Recent {
        const NameTable<XMLCh>::Entry* entry = nullptr;
        /// Where the library spelt it last.
        const XMLCh* spelling = nullptr;
    };

    /// Whether the text that ends with a zero unit is the key. It reads no unit of the text beyond its end.
    static bool Spells(std::u16string_view key, const XMLCh* text) {
        for (const char16_t unit : key) {
            if (*text++ != unit) return false;
        }
        return *text == 0;
    }

    NameTable<XMLCh> m_table;
    /// The entry last found at each of many spellings, by where it is.
    static constexpr int kRecentBits = 6;
    std::array<Recent, std::size_t{1} << kRecentBits> m_recent{};
};

/// Thrown from a reading with plain names that cannot go on as the reading with namespaces would.
struct NeedsNamespaces {};

/// What a reading with plain names checks itself, so that it takes a document as the reading with namespaces would:
/// no prefix but that of the schema instance, bound on the root to its own namespace, and no reserved namespace as
/// the default. Each check throws `NeedsNamespaces`.
///
/// The limit of declarations in scope then holds too, without counting: an element declares one at most, and the
/// root two.
class PlainNameRules {
public:
    void CheckElement(const SharedName& name) const {
        if (name.IsPrefixed()) throw NeedsNamespaces();
    }

    void CheckAttribute(const SharedName& name, std::string_view value) {
        switch (name.kind) {
            case ENameKind::kPlain: return;
            case ENameKind::kDefaultNamespace:
                if (IsReservedNamespace(value)) throw NeedsNamespaces();
                return;
            case ENameKind::kSchemaInstanceBinding:
                if (!m_isRoot || value != kSchemaInstance) throw NeedsNamespaces();
                m_schemaInstanceIsBound = true;
                return;
            case ENameKind::kSchemaLocation: m_namesSchemaLocation = true; return;
            case ENameKind::kPrefixed: throw NeedsNamespaces();
        }
    }

    /// After the attributes of each element.
    void EndOfAttributes() {
        if (std::exchange(m_namesSchemaLocation, false) && !m_schemaInstanceIsBound) throw NeedsNamespaces();
        m_isRoot = false;
    }

    /// With namespaces, a colon is refused in a target.
    static void CheckProcessingInstruction(std::string_view target) {
        if (target.find(':') != target.npos) throw NeedsNamespaces();
    }

private:
    /// The namespaces that the library refuses as a default namespace.
    static bool IsReservedNamespace(std::string_view uri) {
        return uri == "http://www.w3.org/2000/xmlns/" || uri == "http://www.w3.org/XML/1998/namespace";
    }

    static constexpr std::string_view kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";

    bool m_isRoot = true;
    bool m_schemaInstanceIsBound = false;
    bool m_namesSchemaLocation = false;
};
static_assert(kMaxNestingDepth + 1 <= kMaxNamespacesInScope);

/// Gathers the attributes of each element for the element's arena. Their names are kept as the document spells them,
/// prefix and all: COLLADA's own have none. A reading with plain names gives its rules.
class AttributeGatherer {
public:
    /// Valid until the next call.
    std::span<const DocumentAttribute> Gather(const xercesc::Attributes& attributes, SharedNames& names,
                                              PlainNameRules* plainNames) {
        const XMLSize_t count = attributes.getLength();
        m_texts.clear();
        m_ends.clear();
        m_attributes.clear();
        for (XMLSize_t i = 0; i < count; ++i) {
            const SharedNames::Name& name = names.Of(attributes.getQName(i));
            const std::size_t start = m_texts.size();
            Narrower::AppendWhole(m_texts, attributes.getValue(i));
            if (plainNames && name.kind != ENameKind::kPlain) {
                plainNames->CheckAttribute(name, std::string_view(m_texts).substr(start));
            }
            m_ends.push_back(m_texts.size());
            m_attributes.push_back({&name.text, {}, name.commonAttribute});
        }
        if (plainNames) plainNames->EndOfAttributes();
        // The texts are in place once all are converted.
        std::size_t start = 0;
        for (std::size_t i = 0; i < m_attributes.size(); ++i) {
            m_attributes[i].text = std::string_view(m_texts).substr(start, m_ends[i] - start);
            start = m_ends[i];
        }
        return m_attributes;
    }

private:
    std::string m_texts;
    std::vector<std::size_t> m_ends;
    std::vector<DocumentAttribute> m_attributes;
};

/// COLLADA's elements go by their local names, which the readers look for, whatever prefix a document gives them.
/// Any other element keeps the name that the document spells, so that it stays in its own namespace; without a
/// prefix, the two are one.
const SharedNames::Name& ElementName(SharedNames& names, const SharedNames::Name& spelt, const XMLCh* namespaceURI,
                                     const XMLCh* localName) {
    if (!spelt.IsPrefixed()) return spelt;
    constexpr std::u16string_view kCOLLADAPrefix = u"http://www.collada.org/";
    // The terminating zero differs from every unit of the prefix, so a shorter name stops the loop.
    const XMLCh* unit = namespaceURI;
    for (const char16_t expected : kCOLLADAPrefix) {
        if (*unit++ != expected) return spelt;
    }
    return names.Of(localName);
}

/// Opens an element of that name, and notes the version that the "COLLADA" element states.
void OpenElement(DocumentBuilder& builder, const SharedName& name, std::span<const DocumentAttribute> attributes,
                 std::optional<std::pair<int, int>>& version) {
    auto element = builder.NewElement(attributes);
    element->Name() = name.text;
    if (name.isCOLLADA && !element->Attribute("version").IsNull()) {
        version = ParseVersion(element->Attribute("version"));
    }
    builder.Open(std::move(element), name.element);
}

/// One read of one document: receives the library's events and reports its problems. The library must be
/// initialised while it reads.
///
/// A reading with plain names reports nothing and notes no positions: where its rules fail, and at any problem, it
/// gives up, and leaves the document to a reading with namespaces.
class CXERCESParser final : public xercesc::DefaultHandler {
public:
    CXERCESParser(CQELParser& parser, std::int64_t fileSize, EScan scan)
        : m_parser(parser), m_builder(parser, fileSize), m_entities(fileSize), m_attributes(fileSize), m_scan(scan) {
        if (scan == EScan::kPlainNames) m_plainNames.emplace();
    }

    /// The first error that was reported, or the empty text.
    std::string Read() {
        const std::string failure = FailureOfParse(FileSource(m_parser.FileName()), *this, m_scan);
        if (!failure.empty()) Report("Fatal Error", m_line, m_column, failure, EParserMessageLevel::kXMLError);
        return m_firstError;
    }

    /// For a reading with plain names: whether it read the document whole, without a problem. It widens the bytes
    /// of a document that is to be UTF-8 itself.
    bool ReadPlainly(bool widensUTF8) {
        try {
            return FailureOfParse(FileSource(m_parser.FileName(), widensUTF8), *this, m_scan).empty();
        } catch (const NeedsNamespaces&) {
            return false;
        } catch (const NotWidened&) {
            return false;
        }
    }

    /// What the "COLLADA" element states.
    const std::optional<std::pair<int, int>>& Version() const { return m_version; }

    void setDocumentLocator(const xercesc::Locator* locator) override { m_locator = locator; }

    void startElement(const XMLCh* namespaceURI, const XMLCh* localName, const XMLCh* qualifiedName,
                      const xercesc::Attributes& attributes) override {
        NotePosition();
        m_attributes.ClaimDefaults(qualifiedName);
        if (const auto& hook = m_parser.GetTemplateHook()) hook(m_parser);

        const SharedNames::Name& spelt = m_names.Of(qualifiedName);
        if (m_plainNames) m_plainNames->CheckElement(spelt);
        const std::span<const DocumentAttribute> gathered =
            m_attributeGatherer.Gather(attributes, m_names, m_plainNames ? &*m_plainNames : nullptr);
        OpenElement(m_builder, ElementName(m_names, spelt, namespaceURI, localName), gathered, m_version);
    }

    void characters(const XMLCh* units, XMLSize_t length) override {
        m_narrower.Append(m_builder.CollectedText(), {units, length});
        m_builder.TextAdded();
    }

    void endElement(const XMLCh*, const XMLCh*, const XMLCh*) override {
        NotePosition();
        m_builder.Close();
    }

    void startPrefixMapping(const XMLCh*, const XMLCh*) override {
        NotePosition();
        if (++m_namespacesInScope > kMaxNamespacesInScope) throw RefusedDocument("too many namespace declarations");
    }
    void endPrefixMapping(const XMLCh*) override { --m_namespacesInScope; }

    void internalEntityDecl(const XMLCh* name, const XMLCh* value) override {
        NotePosition();
        m_entities.Declare(Narrow(name), Narrow(value));
    }

    void attributeDecl(const XMLCh* element, const XMLCh* name, const XMLCh*, const XMLCh*,
                       const XMLCh* defaultValue) override {
        NotePosition();
        m_attributes.Declare(element, name, defaultValue);
    }

    void processingInstruction(const XMLCh* target, const XMLCh*) override {
        if (m_plainNames) PlainNameRules::CheckProcessingInstruction(Narrow(target));
    }

    void warning(const xercesc::SAXParseException& problem) override {
        Report("Warning", problem, EParserMessageLevel::kError);
    }
    void error(const xercesc::SAXParseException& problem) override {
        Report("Error", problem, EParserMessageLevel::kXMLError);
    }
    void fatalError(const xercesc::SAXParseException& problem) override {
        Report("Fatal Error", problem, EParserMessageLevel::kXMLError);
    }

private:
    /// The locator is gone by the time an exception has left the library.
    void NotePosition() {
        if (m_plainNames) return;
        m_line = m_locator->getLineNumber();
        m_column = m_locator->getColumnNumber();
    }

    void Report(TextView kind, const xercesc::SAXParseException& problem, EParserMessageLevel level) {
        if (m_plainNames) throw NeedsNamespaces();
        Report(kind, problem.getLineNumber(), problem.getColumnNumber(), Narrow(problem.getMessage()), level);
    }

    void Report(TextView kind, XMLFileLoc line, XMLFileLoc column, TextView message, EParserMessageLevel level) {
        const std::string report = Join(kind, " at file ", m_parser.FileName(), ", line ", FormatInt(line), ", char ",
                                        FormatInt(column), ", Message: ", message.substr(0, kMaxMessageLength), "\n");
        if (level == EParserMessageLevel::kXMLError && m_firstError.empty()) m_firstError = report;
        m_parser.ReportMessage(report, level);
    }

    CQELParser& m_parser;
    DocumentBuilder m_builder;
    EntityLimits m_entities;
    AttributeLimits m_attributes;
    int m_namespacesInScope = 0;
    Narrower m_narrower;
    SharedNames m_names;
    AttributeGatherer m_attributeGatherer;
    std::optional<std::pair<int, int>> m_version;
    EScan m_scan;
    std::optional<PlainNameRules> m_plainNames;
    const xercesc::Locator* m_locator = nullptr;
    XMLFileLoc m_line = 0;
    XMLFileLoc m_column = 0;
    std::string m_firstError;
};

/// A reading of a document of UTF-8 with plain names and no DTD, without the library, as the library would read it
/// with plain names: it gives up where that would, and wherever its scanner does.
class PlainReader final : public XMLScanHandler {
public:
    PlainReader(CQELParser& parser, std::int64_t fileSize) : m_parser(parser), m_builder(parser, fileSize) {}

    /// Whether it read the document whole.
    bool Read() {
        DYFile file(m_parser.FileName(), EOpenMode::kReadBinary);
        if (!file) return false;
        try {
            return XMLScanner(file, *this).Scan();
        } catch (const NeedsNamespaces&) {
            return false;
        } catch (const RefusedDocument&) {
            return false;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    /// What the "COLLADA" element states.
    const std::optional<std::pair<int, int>>& Version() const { return m_version; }

    void StartElement(std::string_view name, std::span<const ScannedAttribute> attributes) override {
        const SharedName& elementName = Find(name);
        m_rules.CheckElement(elementName);
        m_attributes.clear();
        for (const auto& [attributeName, text] : attributes) {
            const SharedName& shared = Find(attributeName);
            if (shared.kind != ENameKind::kPlain) m_rules.CheckAttribute(shared, text);
            m_attributes.push_back({&shared.text, text, shared.commonAttribute});
        }
        m_rules.EndOfAttributes();
        OpenElement(m_builder, elementName, m_attributes, m_version);
    }
    void EndElement() override { m_builder.Close(); }
    void Characters(std::string_view text) override { m_builder.AddText(text); }
    void ProcessingInstruction(std::string_view target) override { PlainNameRules::CheckProcessingInstruction(target); }

private:
    const SharedName& Find(std::string_view name) { return m_names.Find(name, HashNameBytes(name)).name; }

    CQELParser& m_parser;
    DocumentBuilder m_builder;
    NameTable<char> m_names;
    PlainNameRules m_rules;
    std::vector<DocumentAttribute> m_attributes;
    std::optional<std::pair<int, int>> m_version;
};

}  // namespace

int CQELParser::ParseCOLLADA() {
    ClearTemplateSchema();
    LoadTemplateSchema(1, 41, EFileFormat::kCOLLADA);

    std::error_code noSize;
    const std::uintmax_t fileSize = std::filesystem::file_size(std::string(m_fileName.View()), noSize);
    const std::int64_t size = noSize ? 0 : static_cast<std::int64_t>(fileSize);
    try {
        // The elements of a document take their storage from an arena of their own, and their values from this one.
        const Arena::ThreadScope arena;
        const std::string start = StartOfFile(m_fileName);
        const bool withoutDTD = ShowsNoDTD(start);
        const bool leavesUTF8 = LeavesUTF8(start);
        // Nearly every document spells its names without prefixes, and reads faster without namespaces; most are
        // UTF-8 too, and the plainest of those are read without the library. Any other is read again, so that it is
        // reported as it always is; so is every document for a template hook, which is to see each element once.
        const int roots = m_roots.GetCount();
        const std::size_t warnings = m_readWarnings.size();
        const auto keeps = [&](bool read, const auto& reader) {
            if (!read) {
                while (m_roots.GetCount() > roots) m_roots.Remove(roots);
                m_readWarnings.resize(warnings);
                return false;
            }
            m_parseErrorText.SetText("");
            if (reader.Version()) std::tie(m_major, m_minor) = *reader.Version();
            return true;
        };
        const bool readsPlainly = withoutDTD && !m_templateHook;
        if (readsPlainly && leavesUTF8) {
            PlainReader reader(*this, size);
            if (keeps(reader.Read(), reader)) return kOk;
        }
        const XercesPlatform platform;
        if (readsPlainly) {
            CXERCESParser reader(*this, size, EScan::kPlainNames);
            if (keeps(reader.ReadPlainly(leavesUTF8), reader)) return kOk;
        }
        CXERCESParser reader(*this, size, withoutDTD ? EScan::kWithoutDTD : EScan::kWithDTD);
        m_parseErrorText.SetText(reader.Read());
        if (reader.Version()) std::tie(m_major, m_minor) = *reader.Version();
    } catch (const xercesc::OutOfMemoryException&) {
        // The library's word for it, outside a parse.
        throw std::bad_alloc();
    }
    if (m_parseErrorText.GetLength() == 0) return kOk;

    ReportMessage("Error while parsing file\n", EParserMessageLevel::kXMLError);
    return kParseFailed;
}

bool IsWellFormedContent(TextView markup) {
    const std::string document = Join("<content>", markup, "</content>");
    const XercesPlatform platform;
    // This handler throws at the first fatal error.
    xercesc::DefaultHandler handler;
    const xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(document.data()), document.size(),
                                            "markup");
    return !markup.Contains(std::string_view("\0", 1)) && FailureOfParse(source, handler).empty();
}

}  // namespace lanthorn
