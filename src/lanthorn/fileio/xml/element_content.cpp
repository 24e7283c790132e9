#include "lanthorn/fileio/xml/element_content.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <span>
#include <vector>

#include "lanthorn/base/number_text.h"
#include "lanthorn/fileio/parser/parser.h"
#include "lanthorn/fileio/xml/collada_template.h"
#include "lanthorn/fileio/xml/value_types.h"

namespace lanthorn {
namespace {

using enum ECOLLADAValueType;

constexpr int kMaxCount = std::numeric_limits<int>::max();
/// The most single values that a list is split into: those of a matrix.
constexpr int kLongestSplit = 16;

/// A type that is read as one array of a fixed length.
struct FixedArrayType {
    ECOLLADAValueType code;
    TinyVariant (*convert)(TextView text, int count);
    int count;
};

constexpr auto kFloats = TextToFixedFloatArray;
constexpr auto kInts = TextToFixedIntegerArray;
constexpr auto kBools = TextToFixedBoolArray;

constexpr FixedArrayType kFixedArrayTypes[] = {
    {kFloat2, kFloats, 2},    {kFloat3, kFloats, 3},    {kFloat4, kFloats, 4},   {kFloat7, kFloats, 7},
    {kFloat2x2, kFloats, 4},  {kFloat2x3, kFloats, 6},  {kFloat2x4, kFloats, 8}, {kFloat3x2, kFloats, 6},
    {kFloat3x3, kFloats, 9},  {kFloat3x4, kFloats, 12}, {kFloat4x2, kFloats, 8}, {kFloat4x3, kFloats, 12},
    {kFloat4x4, kFloats, 16}, {kInt2, kInts, 2},        {kInt3, kInts, 3},       {kInt4, kInts, 4},
    {kInt2x2, kInts, 4},      {kInt3x3, kInts, 9},      {kInt4x4, kInts, 16},    {kBool2, kBools, 2},
    {kBool3, kBools, 3},      {kBool4, kBools, 4},
};

constexpr std::string_view kListSeparatorBytes = " \n\t,\r";
constexpr std::array<bool, 256> kListSeparators = [] {
    std::array<bool, 256> separators{};
    for (const unsigned char byte : kListSeparatorBytes) separators[byte] = true;
    return separators;
}();

bool IsListSeparator(char byte) {
    return kListSeparators[static_cast<unsigned char>(byte)];
}

bool IsTrue(TextView word) {
    return word == "1" || word.EqualsIgnoringCase("true");
}

// Each reads the value at the start of a word and returns how far it got.

const char* ScanElement(const char* first, const char* last, float& element) {
    double number;
    const char* end = ScanNumber(first, last, number);
    element = static_cast<float>(number);
    return end;
}

const char* ScanElement(const char* first, const char* last, std::int32_t& element) {
    std::int64_t number;
    const char* end = ScanNumber(first, last, number);
    element = static_cast<std::int32_t>(number);
    return end;
}

const char* ScanElement(const char* first, const char* last, std::int16_t& truth) {
    const char* end = std::find_if(first, last, IsListSeparator);
    truth = IsTrue(std::string_view(first, end));
    return end;
}

// The quick scans read the plain numbers that fill long lists, each a word that a separator ends, without a check
// of the end of the text: they are only tried where it goes on for at least the reach of the scan, and where
// `HasQuickScan` holds for the whole list.

bool HasQuickScan(float) {
    return RoundsToNearest();
}

bool HasQuickScan(std::int32_t) {
    return true;
}

bool HasQuickScan(std::int16_t) {
    return false;
}

[[gnu::always_inline]] inline const char* QuickScanElement(const char* first, float& element) {
    double number;
    const char* const end = ScanPlainDecimal<false>(first, first + kQuickScanReach, number);
    if (!end || !IsListSeparator(*end)) return nullptr;
    element = static_cast<float>(number);
    return end;
}

[[gnu::always_inline]] inline const char* QuickScanElement(const char* first, std::int32_t& element) {
    std::int64_t number;
    const char* const end = ScanShortInteger(first, first + kQuickScanReach, number);
    if (!end || !IsListSeparator(*end)) return nullptr;
    element = static_cast<std::int32_t>(number);
    return end;
}

const char* QuickScanElement(const char*, std::int16_t&) {
    return nullptr;
}

/// The longest end of a list that is copied to be scanned quickly; a short list is all end.
constexpr std::size_t kPaddedTail = 64;

/// The loop of `QuickScanWords`, which asks whether `out` has room for another value only if `kAsksRoom`.
template <bool kAsksRoom, typename Element>
[[gnu::always_inline]] inline void QuickScanWordsInto(const char*& at, const char* quickLast, std::span<Element> out,
                                                      std::size_t& count) {
    for (; at < quickLast && (!kAsksRoom || count < out.size()); ++at) {
        if (IsListSeparator(*at)) continue;
        const char* const end = QuickScanElement(at, out[count]);
        if (!end) break;
        // The loop steps over the separator that ends the word.
        at = end;
        ++count;
    }
}

/// Fills `out` on from `filled` with the words that the quick scan reads, from `scanned` on while it is before
/// `quickLast`. Stops at the start of a word that it cannot read.
///
/// It and the scans of a word are inlined where they are used: in a call of their own, the loop keeps fewer of its
/// constants in registers, and every number of a long list costs more.
template <typename Element>
[[gnu::always_inline]] inline void QuickScanWords(const char*& scanned, const char* quickLast, std::span<Element> out,
                                                  std::size_t& filled) {
    // Copies that the loop can keep in registers, which the caller's cannot be while they are written through.
    const char* at = scanned;
    std::size_t count = filled;
    // A word and the separator behind it take two bytes at least, so where the room outlasts the words that the text
    // can hold, the loop need not ask for it.
    const std::size_t words = at < quickLast ? (static_cast<std::size_t>(quickLast - at) + 1) / 2 : 0;
    if (out.size() - count >= words) {
        QuickScanWordsInto<false>(at, quickLast, out, count);
    } else {
        QuickScanWordsInto<true>(at, quickLast, out, count);
    }
    scanned = at;
    filled = count;
}

/// `QuickScanWords` over the rest of the text, at most `kPaddedTail` bytes, in a copy behind which separators stand
/// for the bytes that the scan may read beyond the end.
template <typename Element>
void QuickScanTail(const char*& at, const char* last, std::span<Element> out, std::size_t& count) {
    std::array<char, kPaddedTail + kQuickScanReach> padded;
    const auto length = static_cast<std::size_t>(last - at);
    std::memcpy(padded.data(), at, length);
    std::fill(padded.begin() + static_cast<std::ptrdiff_t>(length), padded.end(), ' ');
    const char* copyAt = padded.data();
    QuickScanWords(copyAt, padded.data() + length, out, count);
    at += std::min(static_cast<std::size_t>(copyAt - padded.data()), length);
}

/// Fills `out` from the front of the text, which it consumes, and returns the number of values that there were.
template <typename Element>
int ScanList(std::string_view& text, std::span<Element> out) {
    const char* at = text.data();
    const char* const last = at + text.size();
    const bool hasQuickScan = HasQuickScan(Element());
    const char* const quickLast = text.size() > kQuickScanReach && hasQuickScan ? last - kQuickScanReach : at;
    std::size_t count = 0;
    while (count < out.size()) {
        // Far enough from the end, neither the separators nor the words need a check of it.
        QuickScanWords(at, quickLast, out, count);
        if (hasQuickScan && at >= quickLast && at != last && static_cast<std::size_t>(last - at) <= kPaddedTail) {
            QuickScanTail(at, last, out, count);
        }
        if (count == out.size()) break;
        while (at != last && IsListSeparator(*at)) ++at;
        if (at == last) break;
        at = ScanElement(at, last, out[count]);
        while (at != last && !IsListSeparator(*at)) ++at;
        ++count;
    }
    text = {at, last};
    return static_cast<int>(count);
}

/// Consumes the text as far as it reads.
template <typename Element>
TinyVariant ReadExactly(EVariantType type, std::string_view& text, int count) {
    TinyVariant array(type);
    if (!array.Reserve(std::max(count, 0))) throw std::bad_alloc();
    array.Commit(ScanList(text, array.SpareRoom<Element>()));
    // Those that the text lacks are 0.
    array.Resize(std::max(count, 0));
    return array;
}

/// Appends the values at the front of the text, which it consumes, until the array holds `limit` of them. The room
/// grows by doubling up to the limit, and takes memory only where values are written.
template <typename Element>
void AppendList(TinyVariant& array, std::string_view& text, int limit) {
    constexpr int kFirstRoom = 1024;
    int count = array.Count();
    for (bool isFull = true; isFull && count < limit;) {
        if (count == array.Capacity() &&
            !array.Reserve(count > limit / 2 ? limit : std::max(2 * count, std::min(limit, kFirstRoom)))) {
            throw std::bad_alloc();
        }
        const std::span<Element> spare = array.SpareRoom<Element>();
        const std::span<Element> room = spare.first(std::min(spare.size(), static_cast<std::size_t>(limit - count)));
        const int added = ScanList(text, room);
        array.Commit(added);
        count += added;
        isFull = added == std::ssize(room);
    }
}

/// A short list takes exactly its room; a long one goes straight into the array.
template <typename Element>
TinyVariant ReadAll(EVariantType type, std::string_view& text) {
    std::array<Element, 1024> batch;
    const int count = ScanList<Element>(text, batch);
    TinyVariant array(type);
    if (!array.Resize(count)) throw std::bad_alloc();
    std::copy_n(batch.begin(), count, array.Elements<Element>().begin());
    if (count == std::ssize(batch)) AppendList<Element>(array, text, kMaxCount);
    return array;
}

/// Consumes the text as far as it reads.
template <typename Element>
TinyVariant ReadList(EVariantType type, std::string_view& text, int& count) {
    TinyVariant array = count < 1 ? ReadAll<Element>(type, text) : ReadExactly<Element>(type, text, count);
    count = array.Count();
    return array;
}

TinyVariant ConvertText(ECOLLADAValueType code, TextView text, int count) {
    switch (code) {
        case kBool: return TinyVariant::Bool(IsTrue(text.Trimmed()));
        case kFloat: return TinyVariant::Float(ParseFloat(text));
        case kInt: return TinyVariant::Int(ParseInt(text));
        case kListOfFloats: return TextToFloatArray(text, count);
        case kListOfInts: return TextToIntegerArray(text, count);
        default: break;
    }
    const auto* fixed = std::ranges::find(kFixedArrayTypes, code, &FixedArrayType::code);
    return fixed != std::end(kFixedArrayTypes) ? fixed->convert(text, fixed->count) : TinyVariant::String(text);
}

/// What is read of the count that the "count" attribute gives: a list that is split into `splitCount` single values
/// has no use for more than the longest split takes.
int CountToRead(int count, int splitCount) {
    return count > kLongestSplit && splitCount > 1 ? kLongestSplit : count;
}

/// A comma separates numbers in a list, but one between two digits was more likely meant as a decimal comma. The
/// text may be cut from a longer one between the bytes before and after it.
bool HasCommaBetweenDigits(std::string_view text, char before = ' ', char after = ' ') {
    const auto isDigit = [](char byte) { return byte >= '0' && byte <= '9'; };
    for (std::size_t at = text.find(','); at != std::string_view::npos; at = text.find(',', at + 1)) {
        if (isDigit(at > 0 ? text[at - 1] : before) && isDigit(at + 1 < text.size() ? text[at + 1] : after)) {
            return true;
        }
    }
    return false;
}

/// Notes for the scene what the writer of a "float_array" of `count` values may have meant otherwise.
void WarnOfFloatArray(CQELParser& parser, const CCOLLADATemplate& element, int count, bool hasMore,
                      bool hasCommaBetweenDigits) {
    constexpr std::size_t kLongestID = 200;
    const auto warn = [&](TextView problem) {
        const TextView id = element.Attribute("id").substr(0, kLongestID);
        parser.ReadWarnings().push_back(Join("The \"float_array\" \"", id, "\" ", problem));
    };
    if (hasMore) warn(Join("holds more numbers than its count of ", FormatInt(count), ", and only those are read."));
    if (hasCommaBetweenDigits) {
        warn("has a comma between digits, which is read as two numbers and not as a decimal comma.");
    }
}

/// Reads what the count backs.
TinyVariant ReadFloatArray(CQELParser& parser, const CCOLLADATemplate& element, const ElementContentType& type,
                           TextView text) {
    int count = type.count;
    std::string_view rest = text;
    TinyVariant values = ReadList<float>(EVariantType::kFloatArray, rest, count);
    WarnOfFloatArray(parser, element, count, !std::ranges::all_of(rest, IsListSeparator), HasCommaBetweenDigits(text));
    return values;
}

/// Appends a float parameter for each value; they take one allocation between them.
void AddFloats(CdotQELParams& params, std::span<const float> values) {
    params.AddUnnamed(static_cast<int>(values.size()), [&](int index) {
        // Made in place, where the loop over them keeps it, rather than by a call for each.
        TinyVariant value(EVariantType::kFloat);
        value.SetNumber(values[index]);
        return value;
    });
}

/// A transform's list, which is split into single values, goes there without an array on the way: only as many
/// words as it keeps are read, and those that are missing are 0.
void ReadSplitFloats(CCOLLADATemplate& element, TextView text, int declared, int splitCount) {
    std::array<float, kLongestSplit> numbers{};
    std::string_view rest = text;
    ScanList<float>(rest, std::span(numbers).first(
                              static_cast<std::size_t>(declared >= 1 ? std::min(declared, splitCount) : splitCount)));
    AddFloats(element.Params(), std::span(numbers).first(static_cast<std::size_t>(splitCount)));
}

/// `splitCount` is the element's `GetCOLLADAValueCount`, and `form` the form of its name's list.
void StoreTypedValues(CCOLLADATemplate& element, ECOLLADAValueType code, int splitCount, EFloatListForm form,
                      TinyVariant values) {
    const int count = element.AddParameter(nullptr, std::move(values))->GetValue().Count();
    const bool isColor = code == kListOfFloats && form == EFloatListForm::kColor && (count == 3 || count == 4);
    SplitFloatArrayParameter(element.Params(), isColor ? count : splitCount);
}

void ReadTypedContent(CQELParser& parser, CCOLLADATemplate& element, const ElementContentType& type, TextView text) {
    const bool isFloatList = type.code == kListOfFloats;
    if (isFloatList && type.form == EFloatListForm::kByCount && type.splitCount > 1 &&
        type.splitCount <= kLongestSplit) {
        ReadSplitFloats(element, text, type.count, type.splitCount);
        return;
    }
    const bool isFloatArray = isFloatList && type.form == EFloatListForm::kFloatArray;
    StoreTypedValues(
        element, type.code, type.splitCount, type.form,
        isFloatArray ? ReadFloatArray(parser, element, type, text) : ConvertText(type.code, text, type.count));
}

void ReadDefinedContent(CQELParser& parser, const CdotQELTemplate& definition, CCOLLADATemplate& element,
                        std::string_view text) {
    for (const CdotQELParam* param : definition.Params()) {
        TinyVariant value(param->GetValue().Type());
        parser.ReadVariant(value, text);
        element.AddParameter(param->Name(), std::move(value));
    }
}

/// The row of the schema type that the "type" attribute names, or -1.
int DeclaredType(const CCOLLADATemplate& element) {
    const TextView typeName = element.Attribute("type");
    return typeName.empty() ? -1 : FindCOLLADAValueType(typeName);
}

}  // namespace

ElementContentType ContentTypeOf(const CCOLLADATemplate& element, COLLADAValueTypeOfName byName) {
    // As most elements with content are.
    if (!element.HasAttributes()) return {byName.code, byName.count, -1, byName.form};
    const int row = DeclaredType(element);
    const COLLADAValueTypeOfName type =
        row >= 0 ? COLLADAValueTypeOfName{GetCOLLADAValueTypeCode(row), GetCOLLADAValueTypeCount(row)} : byName;
    return {type.code, type.count, CountToRead(GetCountAttribute(element), type.count), byName.form};
}

ElementContentType ContentTypeOf(const CCOLLADATemplate& element) {
    return ContentTypeOf(element, GetCOLLADAValueTypeOfName(element.TypeName()));
}

int DeclaredValueCount(const ElementContentType& type) {
    if (type.count < 1) return 0;
    return type.code == kListOfFloats || type.code == kListOfInts ? type.count : 0;
}

void ReadElementContent(CQELParser& parser, CCOLLADATemplate& element, const ElementContentType& type, TextView text) {
    if (type.code != kUnknown) {
        ReadTypedContent(parser, element, type, text);
    } else if (const CdotQELTemplate* definition = parser.FindDefinition(element.TypeName());
               definition && definition->GetReadCallback() == ReadTemplateGeneric) {
        ReadDefinedContent(parser, *definition, element, text);
    } else {
        element.AddParameter(nullptr, text);
    }
}

std::unique_ptr<ListContentReader> ListContentReader::For(const CCOLLADATemplate& element) {
    const ElementContentType type = ContentTypeOf(element);
    if (type.code != kListOfInts && !(type.code == kListOfFloats && type.form == EFloatListForm::kFloatArray)) {
        return nullptr;
    }
    return std::make_unique<ListContentReader>(type.code, type.count);
}

ListContentReader::ListContentReader(ECOLLADAValueType code, int declared)
    : m_code(code),
      m_declared(declared),
      m_values(code == kListOfInts ? EVariantType::kIntArray : EVariantType::kFloatArray) {
    if (m_declared >= 1 && !m_values.Reserve(m_declared)) throw std::bad_alloc();
}

std::size_t ListContentReader::Read(std::string_view text) {
    const std::size_t cut = text.find_last_of(kListSeparatorBytes);
    if (cut == std::string_view::npos || cut == 0) return 0;
    Take(text.substr(0, cut), text[cut]);
    return cut;
}

void ListContentReader::ReadOn(std::string& text, std::size_t start, std::string_view piece) {
    const std::size_t separator = piece.find_first_of(kListSeparatorBytes);
    if (separator == std::string_view::npos) {
        text += piece;
        return;
    }
    // The separator that ends the shared word is read again with the rest of the piece, as it would follow the word.
    text.append(piece.substr(0, separator + 1));
    Read(std::string_view(text).substr(start));
    text.resize(start);
    piece.remove_prefix(separator);
    text += piece.substr(Read(piece));
}

bool ListContentReader::HasContent(std::string_view rest) const {
    return !m_isBlank || !TextView(rest).Trimmed().empty();
}

void ListContentReader::Finish(CQELParser& parser, CCOLLADATemplate& element, std::string_view rest) {
    if (!rest.empty()) Take(rest, ' ');
    if (m_declared >= 1 && !m_values.Resize(m_declared)) throw std::bad_alloc();
    if (m_code == kListOfFloats) {
        WarnOfFloatArray(parser, element, m_values.Count(), m_hasMore, m_hasCommaBetweenDigits);
    }
    // Its floats are those of a "float_array".
    StoreTypedValues(element, m_code, GetCOLLADAValueCount(element), EFloatListForm::kFloatArray, std::move(m_values));
}

void ListContentReader::Take(std::string_view text, char next) {
    m_isBlank = m_isBlank && TextView(text).Trimmed().empty();
    m_hasCommaBetweenDigits = m_hasCommaBetweenDigits || HasCommaBetweenDigits(text, m_previous, next);
    m_code == kListOfInts ? Scan<std::int32_t>(text) : Scan<float>(text);
    m_previous = text.back();
}

template <typename Element>
void ListContentReader::Scan(std::string_view text) {
    const bool isCounted = m_declared >= 1;
    AppendList<Element>(m_values, text, isCounted ? m_declared : kMaxCount);
    m_hasMore =
        m_hasMore || (isCounted && m_values.Count() == m_declared && !std::ranges::all_of(text, IsListSeparator));
}

TinyVariant TextToFloatArray(TextView text, int& count) {
    std::string_view rest = text;
    return ReadList<float>(EVariantType::kFloatArray, rest, count);
}

TinyVariant TextToIntegerArray(TextView text, int& count) {
    std::string_view rest = text;
    return ReadList<std::int32_t>(EVariantType::kIntArray, rest, count);
}

TinyVariant TextToFixedFloatArray(TextView text, int count) {
    std::string_view rest = text;
    return ReadExactly<float>(EVariantType::kFloatArray, rest, count);
}

TinyVariant TextToFixedIntegerArray(TextView text, int count) {
    std::string_view rest = text;
    return ReadExactly<std::int32_t>(EVariantType::kIntArray, rest, count);
}

TinyVariant TextToFixedBoolArray(TextView text, int count) {
    std::string_view rest = text;
    return ReadExactly<std::int16_t>(EVariantType::kBoolArray, rest, count);
}

int GetCountAttribute(const CCOLLADATemplate& element) {
    const TextView text = element.Attribute("count").Trimmed();
    if (text.IsNull()) return -1;
    std::int64_t count;
    ScanNumber(text.data(), text.data() + text.size(), count);
    return static_cast<int>(std::clamp<std::int64_t>(count, -kMaxCount, kMaxCount));
}

ECOLLADAValueType GetCOLLADAValueType(const CCOLLADATemplate& element) {
    const int row = DeclaredType(element);
    return row >= 0 ? GetCOLLADAValueTypeCode(row) : GetCOLLADAValueTypeByName(element.TypeName());
}

int GetCOLLADAValueCount(const CCOLLADATemplate& element) {
    const int row = DeclaredType(element);
    return row >= 0 ? GetCOLLADAValueTypeCount(row) : GetCOLLADAValueCountByName(element.TypeName());
}

void SplitFloatArrayParameter(CdotQELParams& params, int count) {
    if (count == 1 || params.Value(0).Type() != EVariantType::kFloatArray) return;
    const std::unique_ptr<CdotQELParam> array = params.Remove(0);
    const std::span<const float> values = array->GetValue().Elements<float>();
    std::vector<float> split(static_cast<std::size_t>(std::max(count, 0)));
    std::copy_n(values.begin(), std::min(split.size(), values.size()), split.begin());
    params.Clear();
    AddFloats(params, split);
}

}  // namespace lanthorn
