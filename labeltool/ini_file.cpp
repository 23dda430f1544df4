// CIniFile.

#include "labeltool/ini_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <unordered_set>

#include "platform/base/cp949.h"
#include "platform/base/file.h"
#include "platform/base/file_system.h"
#include "platform/base/ini_lines.h"

CIniFile::CIniFile()
{
    Empty();
}

CIniFile::~CIniFile()
{
    // The result is dropped, so a write refused as busy or stale loses the changes without a word.
    if (m_saveOnDestroy)
        (void)Write(m_backup);
}

void CIniFile::Empty()
{
    m_sections.clear();
    // The unnamed section that holds the lines before the first header; AddLine appends to
    // m_sections.back(), so the vector must never be left empty.
    m_sections.push_back({});
    m_modified = FALSE;
}

BOOL CIniFile::Open(
    const CString& path, BOOL saveOnDestroy, BOOL createIfMissing, BOOL caseInsensitive, BOOL backup)
{
    // The old file is written back while m_path still names it, because Write uses m_path; a
    // failure is ignored, and Read's Empty then drops the content.
    if (!m_path.IsEmpty())
        (void)Write(m_backup);
    m_path = path;
    // Cleared so the new file chooses its own numbered backup on its first Write with backup.
    m_backupPath.Empty();
    m_saveOnDestroy = saveOnDestroy;
    m_caseInsensitive = caseInsensitive;
    m_backup = backup;
    return Read(createIfMissing);
}

BOOL CIniFile::Reload()
{
    return Read(FALSE);
}

// Read only: a file that cannot be written still shows what it holds.
BOOL CIniFile::Read(BOOL createIfMissing)
{
    Empty();
    m_read = FALSE;
    m_stale = FALSE;
    m_onDisk.clear();
    if (m_path.IsEmpty())
        return FALSE;
    // A missing file counts as read, so changes can still be written later. m_onDisk stays empty,
    // which matches what ReadBytes gives for a missing file, so Write's change check passes.
    if (GetFileAttributes(m_path) == INVALID_FILE_ATTRIBUTES) {
        // Missing: nothing is lost by writing it.
        m_read = TRUE;
        CFile file;
        return createIfMissing
                && file.Open(m_path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite)
            ? TRUE
            : FALSE;
    }
    std::string bytes;
    if (!ReadBytes(bytes))
        return FALSE;
    Load(bytes);
    m_onDisk = std::move(bytes);
    m_read = TRUE;
    return TRUE;
}

BOOL CIniFile::ReadBytes(std::string& bytes) const
{
    bytes.clear();
    CFile file;
    // A failed open is a success with no bytes only when the file has vanished meanwhile. A file
    // that exists but cannot be opened gives FALSE, so Read leaves m_read FALSE and Write refuses.
    if (!file.Open(m_path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return GetFileAttributes(m_path) == INVALID_FILE_ATTRIBUTES ? TRUE : FALSE;
    bytes.resize(static_cast<std::size_t>(file.GetLength()));
    // Shrinks to the count actually read, in case the file got shorter after GetLength.
    bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    file.Close();
    return TRUE;
}

void CIniFile::Load(const std::string& bytes)
{
    // CP949 trail bytes are never '\n': the file splits into lines as bytes.
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        RawLine raw;
        // The last piece has no LF and keeps end "" unless it ends in CR. For example, "a=1\r\nb"
        // gives "a=1" ending "\r\n" and "b" ending "". Input that ends in LF adds no empty line
        // after it.
        if (end == std::string::npos) {
            raw.bytes = bytes.substr(start);
            start = bytes.size();
            if (!raw.bytes.empty() && raw.bytes.back() == '\r') {
                raw.bytes.pop_back(); // a last line ended by CR alone
                raw.end = "\r";
            }
        } else {
            raw.bytes = bytes.substr(start, end - start);
            raw.end = "\n";
            start = end + 1;
            if (!raw.bytes.empty() && raw.bytes.back() == '\r') {
                raw.bytes.pop_back();
                raw.end = "\r\n";
            }
        }
        AddLine(std::move(raw));
    }
}

void CIniFile::AddLine(RawLine raw)
{
    // Only the first parsed line counts, and an empty parse becomes Kind::Other. Every line that
    // is not a section header, blanks and comments included, becomes an entry, so its bytes keep
    // their place.
    const std::string text = Cp949ToUtf8(raw.bytes);
    const std::vector<IniTextLine> parsed = SplitIniLines(text);
    const IniTextLine line
        = parsed.empty() ? IniTextLine { IniTextLine::Kind::Other, {}, {} } : parsed.front();
    if (line.kind == IniTextLine::Kind::Section) {
        // The header's raw line is kept, so Text writes it back unchanged.
        m_sections.push_back({ CString(line.name), true, std::move(raw), {}, {}, false });
        return;
    }
    m_sections.back().entries.push_back({ CString(line.name), CString(line.value), std::move(raw), false });
    // A new entry may shadow an earlier key, so the index is rebuilt on the next look-up.
    m_sections.back().indexed = false;
}

BOOL CIniFile::Same(const CString& a, const CString& b) const
{
    if (!m_caseInsensitive)
        return a == b;
    const std::string_view x(a.Str()), y(b.Str());
    // Lengths must match first; the bytes are then compared one by one after std::tolower.
    return x.size() == y.size()
        && std::equal(x.begin(), x.end(), y.begin(),
            [](unsigned char c, unsigned char d) { return std::tolower(c) == std::tolower(d); });
}

int CIniFile::FindSection(const CString& name) const
{
    // A linear scan where the first match wins, so a repeated section name only ever reaches its
    // first block.
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        if (Same(m_sections[i].name, name))
            return static_cast<int>(i);
    return -1;
}

std::string CIniFile::Folded(const CString& key) const
{
    std::string folded = key.Str();
    if (m_caseInsensitive)
        std::transform(folded.begin(), folded.end(), folded.begin(),
            [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

// The last entry of the key, through the section's index: a change of a
// list of n keys costs n look-ups, not n times n comparisons.
int CIniFile::FindKey(const Section& section, const CString& key) const
{
    if (!section.indexed) {
        section.index.clear();
        // Later entries overwrite earlier ones in the map, so each key maps to its last entry.
        // With case ignored, entries "a", "b", "A" leave "a" mapped to 2.
        for (std::size_t i = 0; i < section.entries.size(); ++i)
            section.index[Folded(section.entries[i].key)] = i;
        section.indexed = true;
    }
    const auto found = section.index.find(Folded(key));
    return found == section.index.end() ? -1 : static_cast<int>(found->second);
}

namespace {

// A value as GetValue gives it: up to its last ";".
CString BeforeComment(const CString& whole)
{
    // Cuts at the last ";", not the first: "x;y;z" reads as "x;y".
    const std::size_t semicolon = whole.Str().rfind(';');
    return semicolon == std::string::npos ? whole : CString(whole.Str().substr(0, semicolon));
}

} // namespace

CString CIniFile::GetValue(const CString& section, const CString& key, const CString& def) const
{
    CString whole;
    if (!Lookup(section, key, whole))
        return def;
    return BeforeComment(whole);
}

BOOL CIniFile::Lookup(const CString& section, const CString& key, CString& value) const
{
    const int s = FindSection(section);
    if (s < 0)
        return FALSE;
    const Section& found = m_sections[static_cast<std::size_t>(s)];
    const int k = FindKey(found, key);
    if (k < 0)
        return FALSE;
    value = found.entries[static_cast<std::size_t>(k)].value;
    return TRUE;
}

void CIniFile::SetValue(const CString& section, const CString& key, const CString& value)
{
    int s = FindSection(section);
    if (s < 0) {
        // header is true and raw is empty, so Text writes a fresh "[name]" line with CR LF.
        m_sections.push_back({ section, true, {}, {}, {}, false });
        s = static_cast<int>(m_sections.size()) - 1;
    }
    Section& found = m_sections[static_cast<std::size_t>(s)];
    const int k = FindKey(found, key);
    if (k < 0) {
        found.entries.push_back({ key, value, {}, true });
        // FindKey has just built the index, so adding the one new position keeps it valid without
        // a rebuild.
        found.index[Folded(key)] = found.entries.size() - 1; // indexed by FindKey
    } else {
        Entry& entry = found.entries[static_cast<std::size_t>(k)];
        // The value it reads as already: the line stays as it is, comment and all.
        if (entry.value == value || BeforeComment(entry.value) == value)
            return;
        entry.value = value;
        // A changed entry is written as key=value, which drops the line's original spacing and
        // comment.
        entry.changed = true;
    }
    m_modified = TRUE;
}

void CIniFile::DeleteKeys(const CString& section, const std::function<bool(const CString& key)>& chosen)
{
    const int s = FindSection(section);
    if (s < 0)
        return;
    std::vector<Entry>& entries = m_sections[static_cast<std::size_t>(s)].entries;
    const std::size_t before = entries.size();
    // Erasing shifts positions, so the stored indices go invalid and the index must be rebuilt.
    std::erase_if(entries, [&](const Entry& entry) { return chosen(entry.key); });
    if (entries.size() != before) {
        m_modified = TRUE;
        m_sections[static_cast<std::size_t>(s)].indexed = false;
    }
}

std::vector<CString> CIniFile::GetKeys(const CString& section) const
{
    std::vector<CString> keys;
    const int s = FindSection(section);
    if (s < 0)
        return keys;
    std::unordered_set<std::string> seen;
    for (const Entry& entry : m_sections[static_cast<std::size_t>(s)].entries)
        if (seen.insert(Folded(entry.key)).second)
            keys.push_back(entry.key);
    return keys;
}

// "<path>.NNN" with NNN one above the highest number ending a name of the
// file's family.
CString CIniFile::ChooseBackupPath() const
{
    std::string stem = m_path.GetString();
    const std::size_t slash = stem.find_last_of("\\/");
    const std::size_t dot = stem.rfind('.');
    // The extension is cut only when the last dot comes after the last separator.
    // "C:\x\labels.ini" gives the stem "C:\x\labels"; in "C:\a.b\file" nothing is cut.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        stem.resize(dot);
    int highest = 0;
    CFileFind find;
    BOOL more = find.FindFile(CString((stem + "*.*").c_str()));
    while (more) {
        // Each file is read only after FindNextFile, as CFileFind requires.
        more = find.FindNextFile();
        const std::string name = find.GetFileName().GetString();
        if (name.size() >= 3)
            highest = std::max(highest, std::atoi(name.substr(name.size() - 3).c_str()));
    }
    // %.3d pads to three digits, so a highest of 4 gives ".005"; past 999 the number grows to four
    // digits.
    return CString::Formatted("%s.%.3d", m_path, highest + 1);
}

// The file's bytes: lines as read where nothing was set, the others written
// "key=value" (a key line without "=" keeps that shape), CR LF after each
// line but a last one read without.
std::string CIniFile::Text() const
{
    std::vector<RawLine> lines;
    for (const Section& section : m_sections) {
        if (section.header)
            lines.push_back(section.raw.bytes.empty()
                    ? RawLine { Utf8ToCp949("[" + section.name.Str() + "]"), "\r\n" }
                    : section.raw);
        for (const Entry& entry : section.entries) {
            if (!entry.changed) {
                lines.push_back(entry.raw);
                continue;
            }
            // An entry with an empty key is written as its value alone, with no "=".
            const std::string separator = entry.key.IsEmpty() ? "" : "=";
            lines.push_back({ Utf8ToCp949(entry.key.Str() + separator + entry.value.Str()), "\r\n" });
        }
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i].bytes;
        // A line read last, without LF, ends as the others when lines follow.
        const bool last = i + 1 == lines.size();
        // For example, a last line "a" read with end "" gains CR LF when SetValue appended "b=1"
        // after it. The final line keeps its own end, so a file without a closing newline stays
        // that way.
        text += !last && lines[i].end != "\n" && lines[i].end != "\r\n" ? "\r\n" : lines[i].end;
    }
    return text;
}

BOOL CIniFile::Write(BOOL backup)
{
    // Returns TRUE without taking the lock, so m_busy and m_stale keep their values from the last
    // real attempt.
    if (!m_modified)
        return TRUE;
    // FALSE when the file existed but could not be read, or when no file was opened.
    if (!m_read)
        return FALSE;
    // Held from the read-back through the rename: two programs adding at once
    // never both find the file unchanged.
    const CFileLock hold(m_path + kLockSuffix, kLockWaitMs);
    m_busy = !hold.IsHeld();
    if (m_busy)
        return FALSE;
    std::string now;
    if (!ReadBytes(now))
        return FALSE;
    // Any outside change to the bytes, even to unrelated lines, refuses the write. The content
    // stays modified, and only Reload drops it.
    m_stale = now != m_onDisk;
    if (m_stale)
        return FALSE;
    if (backup) {
        // The backup path is chosen once per Open, so later writes overwrite the same backup;
        // CopyFile's FALSE allows that.
        if (m_backupPath.IsEmpty())
            m_backupPath = ChooseBackupPath();
        if (GetFileAttributes(m_path) != INVALID_FILE_ATTRIBUTES && !CopyFile(m_path, m_backupPath, FALSE))
            return FALSE;
    }
    const std::string bytes = Text();
    if (!WriteFileAtomically(
            m_path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())))
        return FALSE;
    // Updated so the next Write compares against these bytes rather than the ones first read.
    m_onDisk = bytes;
    m_modified = FALSE;
    return TRUE;
}
