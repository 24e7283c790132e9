/*
 * Builds, searches, copies and takes apart a tree of templates, in which each list owns its
 * members and keeps their parent pointers in step. A template refers to its callbacks by a small
 * number into one table shared by the program, and new sets get their numbers under a lock, behind
 * a short list per thread. Its instance name shares one word with a pointer to rarely needed
 * members, so whatever touches that word must first ask `RareIfAny` which of the two is alive.
 */
#include "lanthorn/fileio/templates/template.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "lanthorn/base/number_text.h"
#include "lanthorn/fileio/parser/parser.h"

namespace lanthorn {
namespace {

// An empty name matches nothing, so a search for one cannot return a template that merely has no
// instance name.
bool HasNames(const CdotQELTemplate& candidate, TextView typeName, TextView instanceName) {
    return !typeName.empty() && !instanceName.empty() && candidate.IsNamed(typeName) &&
           candidate.InstanceName().View() == instanceName;
}

// Each step multiplies what came before, so the same functions in other roles hash differently.
struct HashOfCallbacks {
    std::size_t operator()(const TemplateCallbacks& callbacks) const {
        constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15;
        std::uint64_t mix = reinterpret_cast<std::uintptr_t>(callbacks.reader) * kOdd;
        mix = (mix ^ reinterpret_cast<std::uintptr_t>(callbacks.writer)) * kOdd;
        // The low bits of a product depend only on the low bits of its factors, so the upper half
        // is kept, which all the address bits below it can reach.
        return static_cast<std::size_t>(((mix ^ reinterpret_cast<std::uintptr_t>(callbacks.endWriter)) * kOdd) >> 32);
    }
};

/// Numbers each set of callbacks once, and keeps them. A program has a few dozen kinds of template, so the sets stay
/// few, and they last as long as the program.
std::uint16_t NumberCallbacks(const TemplateCallbacks& callbacks, std::span<const TemplateCallbacks*> sets) {
    static std::mutex mutex;
    // Never destroyed, since templates of static storage may use them to the end.
    static auto& numbers = *new std::unordered_map<TemplateCallbacks, std::uint16_t, HashOfCallbacks>;
    const std::lock_guard lock(mutex);
    if (const auto known = numbers.find(callbacks); known != numbers.end()) return known->second;
    // The generic set, number 0, is not among them.
    const std::size_t number = numbers.size() + 1;
    // The last number given out is 65535. The next, 65536, would wrap to 0 in 16 bits and pass for
    // the generic set.
    if (number == sets.size()) throw std::length_error("a program with too many sets of template callbacks");
    const auto added = numbers.emplace(callbacks, static_cast<std::uint16_t>(number)).first;
    // The map's nodes stay put when it rehashes, so the address of a key can be kept for good.
    sets[number] = &added->first;
    return added->second;
}

}  // namespace

constinit std::array<const TemplateCallbacks*, CdotQELTemplate::kMaxCallbackSets> CdotQELTemplate::s_callbackSets{
    &CdotQELTemplate::kGenericCallbacks};

// Compares sets by value, so callers may pass a temporary. The generic set leaves first, which is
// why the zeros in empty places can never match below.
std::uint16_t CdotQELTemplate::CallbacksNumber(const TemplateCallbacks& callbacks) {
    if (callbacks == kGenericCallbacks) return 0;
    // A load sets a few sets over and over, which each thread remembers without a lock: eight that it used
    // lately, the one used last first. An empty place holds the generic set's 0.
    thread_local std::array<std::uint16_t, 8> recent{};
    for (auto at = recent.begin(); at != recent.end(); ++at) {
        if (*s_callbackSets[*at] == callbacks) {
            // A hit trades places with the front: 5, 3, 7 becomes 7, 3, 5 when 7 is found.
            std::iter_swap(recent.begin(), at);
            return recent.front();
        }
    }
    const std::uint16_t number = NumberCallbacks(callbacks, s_callbackSets);
    // Drops the last place to free the front. This comes after the numbering, so a throw there
    // leaves the list as it was.
    std::shift_right(recent.begin(), recent.end(), 1);
    recent.front() = number;
    return number;
}

// The cast holds because an unmarked list exists only as the base of a template.
CdotQELTemplate* CdotQELTemplates::Owner() {
    return m_nodes.IsMarked() ? nullptr : static_cast<CdotQELTemplate*>(this);
}

CdotQELTemplate* CdotQELTemplates::Adopt(std::unique_ptr<CdotQELTemplate> member, int index) {
    member->SetParent(Owner());
    return Insert(std::move(member), index);
}

std::unique_ptr<CdotQELTemplate> CdotQELTemplates::Remove(int index) {
    std::unique_ptr<CdotQELTemplate> member = Extract(index);
    if (member) member->SetParent(nullptr);
    return member;
}

std::vector<std::unique_ptr<CdotQELTemplate>> CdotQELTemplates::RemoveAll() {
    std::vector<std::unique_ptr<CdotQELTemplate>> members;
    // Room is made before any member moves, so running out of memory here leaves the list whole.
    members.reserve(m_nodes.size());
    for (std::unique_ptr<CdotQELTemplate>& member : m_nodes) {
        member->SetParent(nullptr);
        members.push_back(std::move(member));
    }
    m_nodes.clear();
    return members;
}

// For a root A with children B and D, where B has a child C, this gives 1 + 2 + 1 = 4.
int CdotQELTemplates::GetTotalCount() const {
    int total = GetCount();
    for (const CdotQELTemplate* member : *this) total += member->GetChildren().GetTotalCount();
    return total;
}

int CdotQELTemplates::GetDepth() const {
    // Without recursion, since it guards the code that recurses.
    int deepest = 0;
    std::vector<std::pair<const CdotQELTemplate*, int>> unvisited;
    for (const CdotQELTemplate* member : *this) unvisited.emplace_back(member, 1);
    while (!unvisited.empty()) {
        // A copy, since `pop_back` destroys the entry it came from.
        const auto [member, depth] = unvisited.back();
        unvisited.pop_back();
        deepest = std::max(deepest, depth);
        for (const CdotQELTemplate* child : member->GetChildren()) unvisited.emplace_back(child, depth + 1);
    }
    return deepest;
}

std::vector<CdotQELTemplate*> CdotQELTemplates::FindAll(TextView typeName) const {
    std::vector<CdotQELTemplate*> found;
    for (CdotQELTemplate* member : *this) {
        if (!typeName.empty() && member->IsNamed(typeName)) found.push_back(member);
    }
    return found;
}

// Tests a member before its descendants, and its whole subtree before the next sibling, so the
// first match in file order wins.
CdotQELTemplate* CdotQELTemplates::FindRecursive(TextView typeName, TextView instanceName) const {
    for (CdotQELTemplate* member : *this) {
        if (HasNames(*member, typeName, instanceName)) return member;
        if (CdotQELTemplate* found = member->GetChildren().FindRecursive(typeName, instanceName)) return found;
    }
    return nullptr;
}

// A union destroys none of its members by itself, so the one that is alive is ended here. The rare
// members take the instance name with them.
CdotQELTemplate::~CdotQELTemplate() {
    if (RareMembers* rare = RareIfAny()) {
        const std::unique_ptr<RareMembers> doomed(rare);
    } else {
        std::destroy_at(&m_instanceName);
    }
}

// Checks before the cast, so that 32768 throws instead of turning into -32768.
std::int16_t CdotQELTemplate::NarrowVersion(int number) {
    if (!std::in_range<std::int16_t>(number)) {
        throw std::out_of_range(Join("a template's version number ", FormatInt(number), " is out of range"));
    }
    return static_cast<std::int16_t>(number);
}

CdotQELTemplate::CdotQELTemplate(TextView typeName) : CdotQELTemplates(OfTemplate{}) {
    Name().SetText(typeName);
}

CdotQELTemplate::CdotQELTemplate(TextView typeName, TemplateReader reader, TemplateWriter writer, int major, int minor)
    : CdotQELTemplates(OfTemplate{}), m_major(NarrowVersion(major)), m_minor(NarrowVersion(minor)) {
    Name().SetText(typeName);
    SetCallbacks({reader, writer, nullptr});
}

void CdotQELTemplate::InitFromSchema(TextView typeName, const CQELParser* parser) {
    if (!parser) return;
    // Looked up as the name that it would be, which ends at the first NUL.
    const CdotQELTemplate* definition = parser->FindDefinition(typeName.substr(0, typeName.find('\0')));
    if (definition) {
        InitFromDefinition(*definition);
    } else {
        Name().SetText(typeName);
    }
}

void CdotQELTemplate::InitFromDefinition(const CdotQELTemplate& definition) {
    // The names are the definition's own texts, which the copies share.
    Name() = definition.Name();
    // Missing rare members already read as zero flags, so none are made just to clear them.
    if (RareMembers* rare = RareIfAny()) rare->readFlags = rare->writeFlags = 0;
    m_callbacks = definition.m_callbacks;
    m_params.AddNamedAs(definition.m_params, definition.m_params.GetCount(),
                        [](const CdotQELParam& defined) { return TinyVariant(defined.GetValue().Type()); });
}

std::unique_ptr<CdotQELTemplate> CdotQELTemplate::Clone() const {
    auto clone = Create();
    CloneInto(*clone);
    return clone;
}

// Each child copies itself through the virtual `Clone`, so it can keep its own kind, and `Add`
// makes the new template its parent.
void CdotQELTemplate::CloneInto(CdotQELTemplate& clone) const {
    CDYBCNode::Clone(clone);
    clone.InstanceName() = InstanceName();
    for (const CdotQELTemplate* child : GetChildren()) clone.GetChildren().Add(child->Clone());
    for (const CdotQELParam* param : m_params) clone.m_params.Add(param->Clone());
}

CdotQELTemplate* CdotQELTemplate::FindChild(TextView typeName, TextView instanceName) const {
    for (CdotQELTemplate* child : GetChildren()) {
        if (HasNames(*child, typeName, instanceName)) return child;
    }
    return nullptr;
}

// Returns a shared empty string when there are no rare members, so that reading a name never
// allocates.
const CDYBCString& CdotQELTemplate::UserName() const {
    static const CDYBCString kNone;
    return RareIfAny() ? RareIfAny()->userName : kNone;
}

void CdotQELTemplate::SetCallbacks(const TemplateCallbacks& callbacks) {
    if (callbacks != Callbacks()) m_callbacks = CallbacksNumber(callbacks);
}

// With equal end callbacks the whole set is the same, and its number is copied without a search.
// Otherwise the mix of the definition's two and this template's own end callback needs a number of
// its own.
void CdotQELTemplate::TakeCallbacks(const CdotQELTemplate& definition) {
    if (definition.GetWriteEndCallback() == GetWriteEndCallback()) {
        m_callbacks = definition.m_callbacks;
    } else {
        SetCallbacks({definition.GetReadCallback(), definition.GetWriteCallback(), GetWriteEndCallback()});
    }
}

CdotQELTemplate::RareMembers& CdotQELTemplate::Rare() const {
    if (RareMembers* rare = RareIfAny()) return *rare;
    // Made before the name is touched: if this throws, the template still has its name.
    std::unique_ptr<RareMembers> made = NewRare();
    made->instanceName = std::move(m_instanceName);
    std::destroy_at(&m_instanceName);
    // The word now owns the members, and the destructor takes them back. An address of 0x1000 is
    // stored as 0x1001.
    m_rareWord = reinterpret_cast<std::uintptr_t>(made.release()) | kRareBit;
    return *RareIfAny();
}

std::unique_ptr<CdotQELTemplate::RareMembers> CdotQELTemplate::NewRare() const {
    return std::make_unique<RareMembers>();
}

// Returns the bits passed in, not the sum: adding 4 to a word of 1 stores 5 and returns 4.
std::uint32_t CdotQELTemplate::SetReadFlags(std::uint32_t bits) {
    Rare().readFlags |= bits;
    return bits;
}

std::uint32_t CdotQELTemplate::SetWriteFlags(std::uint32_t bits) {
    Rare().writeFlags |= bits;
    return bits;
}

// The first parameter decides, and its flags must equal the raw flag exactly; any further bit
// makes this false.
bool CdotQELTemplate::IsRawText() const {
    const CdotQELParam* body = m_params.Item(0);
    return body && body->GetFlags() == CdotQELParam::kWriteRaw && body->IsNamed("Unknown");
}

}  // namespace lanthorn
