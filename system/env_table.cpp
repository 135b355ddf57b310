// The child-process environment of a server build.
#include "system/env_table.h"

#include "port/process.h"
#include "port/text_codec.h"

namespace {

// Keeps the environment as an ordered list of name and value pairs plus a hash index from each
// name to its position, so lookups are quick and the built block follows the order of first
// insertion. The process environment is turned into a zero-separated block and parsed by the same
// merge as a caller's block, with Put storing the pairs. List and index must change together,
// because Find and SetVariable use a stored position without checking it. A pointer from Find
// holds only until the table next changes.
std::u16string Trimmed(std::u16string text, bool left, bool right) {
    std::size_t begin = 0, end = text.size();
    if (left)
        while (begin < end && text[begin] <= u' ') ++begin;
    if (right)
        while (end > begin && text[end - 1] <= u' ') --end;
    return text.substr(begin, end - begin);
}

}  // namespace

void EnvTable::Clear() {
    m_entries.clear();
    m_index.clear();
}

void EnvTable::Put(std::u16string name, std::u16string value) {
    if (name.empty()) return;
    auto found = m_index.find(name);
    if (found != m_index.end()) {
        // Replacing in place keeps the entry's position, so the index stays valid.
        m_entries[found->second].second = std::move(value);
        return;
    }
    // The size before the append is the new entry's position; name is copied here because the next
    // line moves it away.
    m_index.emplace(name, m_entries.size());
    m_entries.emplace_back(std::move(name), std::move(value));
}

void EnvTable::MergeEnvironmentBlock(const WCHAR* block) {
    if (!block) return;
    for (const WCHAR* entry = block; *entry;) {
        std::u16string text(entry);
        entry += text.size() + 1;
        text = Trimmed(std::move(text), true, false);
        const std::size_t equals = text.find(u'=');
        if (equals == std::u16string::npos) {
            Put(text, {});
            continue;
        }
        // Only the first "=" splits: " A = b=c" gives "A" and "b=c". Blanks at the end of the
        // value stay.
        Put(Trimmed(text.substr(0, equals), false, true), Trimmed(text.substr(equals + 1), true, false));
    }
}

void EnvTable::MergeProcessEnvironment() {
    std::u16string block;
    for (const std::string& entry : GetProcessEnvironment()) {
        block += Utf8ToUtf16(entry.data(), entry.size());
        block += u'\0';
    }
    block += u'\0';
    MergeEnvironmentBlock(block.c_str());
}

void EnvTable::SetVariable(const WCHAR* name, const WCHAR* value, bool prepend) {
    if (!name || !*name || !value || !*value) return;
    auto found = m_index.find(name);
    if (found != m_index.end() && prepend && !m_entries[found->second].second.empty()) {
        std::u16string& old = m_entries[found->second].second;
        // Old "/b" with new "/a" becomes "/a:/b".
        old = std::u16string(value) + u':' + old;
        return;
    }
    Put(name, value);
}

bool EnvTable::RemoveVariable(const WCHAR* name) {
    auto found = m_index.find(name ? name : u"");
    if (found == m_index.end()) return false;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(found->second));
    // The erase moves later entries down by one, so the positions are indexed afresh.
    m_index.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) m_index.emplace(m_entries[i].first, i);
    return true;
}

const WCHAR* EnvTable::Find(const WCHAR* name) const {
    auto found = m_index.find(name ? name : u"");
    return found == m_index.end() ? nullptr : m_entries[found->second].second.c_str();
}

std::u16string EnvTable::BuildEnvironmentBlock() const {
    std::u16string block;
    for (const auto& [name, value] : m_entries) {
        block += name;
        block += u'=';
        block += value;
        block += u'\0';
    }
    block += u'\0';
    return block;
}
