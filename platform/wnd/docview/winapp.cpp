/*
 * Holds the application object, stores its settings in an ini file under the data root instead of
 * a registry, and drives start-up. AfxWinMain takes the object that the first CWinApp constructor
 * recorded, fills in argc/argv and the application name, then calls InitInstance and, if that
 * succeeds, Run. Run's message loop calls OnIdle to refresh the main frame's command UI, and
 * ExitInstance supplies the exit code. Profile reads and writes reread or rewrite the whole file
 * on each call and do nothing until SetRegistryKey names a key. The recent file list lives in
 * memory and in the File1..FileN entries.
 */
#include "platform/wnd/docview/winapp.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>

#include "platform/base/cp949.h"
#include "platform/base/file_system.h"
#include "platform/base/ini_lines.h"
#include "platform/base/path.h"
#include "platform/base/resource_script.h"
#include "platform/wnd/core/app.h"
#include "platform/wnd/core/runtime_class.h"
#include "platform/wnd/docview/doctemplate.h"
#include "platform/wnd/docview/frame.h"

namespace {

// Points to the first CWinApp constructed; later ones never replace it, and only its own
// destructor clears it.
CWinApp* g_app = nullptr; // the application object (set by its constructor)

constexpr UINT kMaxRecentFiles = 16;
constexpr const char* kRecentSection = "Recent File List";

struct IniLine {
    CString section;
    CString entry; // empty for a section line
    CString value;
};

// The ini file as (section, entry, value) records in file order; lines
// without "=" are dropped.
std::vector<IniLine> ReadIni(const std::string& path)
{
    std::vector<IniLine> lines;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return lines;
    std::stringstream buffer;
    buffer << in.rdbuf();
    CString section;
    // The file is CP949 on disk and is converted to UTF-8 before splitting; entries before any
    // section header get an empty section.
    for (const IniTextLine& line : SplitIniLines(Cp949ToUtf8(buffer.str()))) {
        if (line.kind == IniTextLine::Kind::Section) {
            section = CString(line.name.c_str());
            lines.push_back(IniLine { section, CString(), CString() });
        } else if (line.kind == IniTextLine::Kind::Entry) {
            lines.push_back(IniLine { section, CString(line.name.c_str()), CString(line.value.c_str()) });
        }
    }
    return lines;
}

bool WriteIni(const std::string& path, const std::vector<IniLine>& lines)
{
    std::string text;
    for (const IniLine& line : lines) {
        if (line.entry.IsEmpty())
            text += "[" + std::string(line.section.GetString()) + "]\r\n";
        else
            text += std::string(line.entry.GetString()) + "=" + line.value.GetString() + "\r\n";
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    // Saved as every file of the program: a write killed midway leaves the
    // old values, and a temporary the next write removes.
    const std::string bytes = Utf8ToCp949(text);
    return WriteFileAtomically(
               path.c_str(), std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
        != FALSE;
}

} // namespace

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

CWinApp::CWinApp(LPCTSTR appName)
{
    if (appName)
        m_strAppName = appName;
    if (!g_app)
        g_app = this;
    m_bAutoDelete = FALSE;
}

CWinApp::~CWinApp()
{
    m_templates.clear();
    if (g_app == this) {
        g_app = nullptr;
        AfxSetAppThread(nullptr);
    }
}

const MessageMap* CWinApp::GetMessageMap() const
{
    static const MessageMap kMap(CCmdTarget::GetMessageMap(),
        {
            OnCommandMsg<&CWinApp::OnAppExit>(ID_APP_EXIT),
        });
    return &kMap;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    // The idle callback always passes count 0 and ignores OnIdle's result; ExitInstance runs once
    // the loop ends, and its value is the exit code.
    AfxRunMessageLoop([this] { OnIdle(0); });
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    return 0;
}

BOOL CWinApp::OnIdle(LONG)
{
    // Only a main window that is a CFrameWnd with a live window gets its command UI refreshed;
    // FALSE is returned every time.
    if (auto* frame = DynamicDownCast<CFrameWnd>(m_pMainWnd); frame && frame->GetSafeHwnd())
        frame->OnIdleUpdateCmdUI();
    return FALSE;
}

void CWinApp::SetRegistryKey(LPCTSTR key)
{
    if (m_strRegistryKey.IsEmpty() && key)
        m_strRegistryKey = key;
}

CString CWinApp::GetProfilePath() const
{
    if (m_strRegistryKey.IsEmpty())
        return CString();
    // For example, data root /data, key Key and name Tool give /data/registry/Key/Tool.ini;
    // without a key there is no path, so reads give defaults and writes fail.
    const CString name = m_strAppName.IsEmpty() ? CString(AfxGetAppName()) : m_strAppName;
    return CString(
        (AfxGetDataRoot() + "/registry/" + m_strRegistryKey.GetString() + "/" + name.GetString() + ".ini")
            .c_str());
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) const
{
    const CString path = GetProfilePath();
    if (!path.IsEmpty() && section && entry) {
        // The file is reread on every call, and section and entry are matched without case, with
        // the first match winning. A missing file, section or entry, or a null argument, yields
        // the default, and a null default yields an empty string.
        for (const IniLine& line : ReadIni(path.GetString()))
            if (!line.entry.IsEmpty() && line.section.CompareNoCase(section) == 0
                && line.entry.CompareNoCase(entry) == 0)
                return line.value;
    }
    return CString(defaultValue ? defaultValue : "");
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    const CString path = GetProfilePath();
    if (path.IsEmpty() || !section || !entry)
        return FALSE;
    std::vector<IniLine> lines = ReadIni(path.GetString());
    bool sectionSeen = false;
    std::size_t insertAt = lines.size();
    // insertAt ends just after the section's last line, so a new entry goes at the section's end:
    // in [A], a=1, [B], writing A/c=3 inserts it before [B]. A missing section is appended at the
    // end of the file; a null value for an absent entry succeeds without writing.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].section.CompareNoCase(section) != 0)
            continue;
        sectionSeen = true;
        insertAt = i + 1;
        if (!lines[i].entry.IsEmpty() && lines[i].entry.CompareNoCase(entry) == 0) {
            if (value)
                lines[i].value = value;
            else
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            return WriteIni(path.GetString(), lines) ? TRUE : FALSE;
        }
    }
    if (!value)
        return TRUE;
    if (!sectionSeen) {
        lines.push_back(IniLine { section, CString(), CString() });
        insertAt = lines.size();
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), IniLine { section, entry, value });
    return WriteIni(path.GetString(), lines) ? TRUE : FALSE;
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const
{
    const CString text = GetProfileString(section, entry, nullptr);
    if (text.IsEmpty())
        return static_cast<UINT>(defaultValue);
    // Non-numeric text reads as 0, and negative numbers wrap when cast to UINT, e.g. -1 becomes
    // the largest UINT.
    return static_cast<UINT>(std::atoi(text.GetString()));
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value)
{
    CString text;
    text.Format("%d", value);
    return WriteProfileString(section, entry, text);
}

void CWinApp::LoadStdProfileSettings(UINT maxRecent)
{
    // At most 16 entries are read; empty or missing FileN entries are skipped, so the list closes
    // up over gaps.
    m_maxRecent = std::min(maxRecent, kMaxRecentFiles);
    m_recentFiles.clear();
    for (UINT i = 1; i <= m_maxRecent; ++i) {
        CString entry;
        entry.Format("File%u", i);
        const CString path = GetProfileString(kRecentSection, entry);
        if (!path.IsEmpty())
            m_recentFiles.push_back(path);
    }
}

void CWinApp::AddToRecentFileList(LPCTSTR path)
{
    if (!path || !*path || m_maxRecent == 0)
        return;
    const CString item(path);
    // Duplicates are matched without case, so adding A when a is listed moves it to the front and
    // drops the old spelling.
    std::erase_if(m_recentFiles, [&](const CString& p) { return p.CompareNoCase(item) == 0; });
    m_recentFiles.insert(m_recentFiles.begin(), item);
    if (m_recentFiles.size() > m_maxRecent)
        m_recentFiles.resize(m_maxRecent);
    // Every slot up to m_maxRecent is rewritten, and slots past the list get a null value and are
    // removed; e.g. a maximum of 4 with two files deletes File3 and File4.
    for (UINT i = 1; i <= m_maxRecent; ++i) {
        CString entry;
        entry.Format("File%u", i);
        WriteProfileString(
            kRecentSection, entry, i <= m_recentFiles.size() ? m_recentFiles[i - 1].GetString() : nullptr);
    }
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    // A null template is ignored; any other is held by m_templates, which the destructor clears.
    if (docTemplate)
        m_templates.emplace_back(docTemplate);
}

CDocTemplate* CWinApp::GetFirstDocTemplate() const
{
    return m_templates.empty() ? nullptr : m_templates.front().get();
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    info = CCommandLineInfo();
    // The first argument not starting with - or / becomes the file to open, and the rest are
    // ignored. Switches are skipped, not parsed, and without a file name the reset defaults stand.
    for (int i = 1; i < m_argc && m_argv; ++i) {
        const char* arg = m_argv[i];
        if (!arg || arg[0] == '-' || arg[0] == '/')
            continue;
        info.m_nShellCommand = CCommandLineInfo::Shell::FileOpen;
        info.m_strFileName = arg;
        break;
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    // Only the first template is used, so with none both FileNew and FileOpen fail; FileNew opens
    // with a null name.
    CDocTemplate* docTemplate = GetFirstDocTemplate();
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::Shell::FileNew:
        return docTemplate && docTemplate->OpenDocumentFile(nullptr) ? TRUE : FALSE;
    case CCommandLineInfo::Shell::FileOpen:
        return docTemplate && docTemplate->OpenDocumentFile(info.m_strFileName) ? TRUE : FALSE;
    case CCommandLineInfo::Shell::FileNothing:
        return TRUE;
    }
    return FALSE;
}

void CWinApp::OnAppExit()
{
    // Exiting is a WM_CLOSE sent to the main window, so its usual close handling runs; with no
    // live main window nothing happens.
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd())
        m_pMainWnd->SendMessage(WM_CLOSE, 0, 0);
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    // AfxWinInit receives this static copy, which outlives the call, rather than the parameter.
    static int s_argc = argc;
    AfxWinInit(s_argc, argv);
    app->m_argc = argc;
    app->m_argv = argv;
    CString title;
    // A string resource AFX_IDS_APP_TITLE, when present, is passed to AfxSetAppName, and an object
    // built without a name then takes the global name.
    if (AfxLoadString(AFX_IDS_APP_TITLE, title))
        AfxSetAppName(title);
    if (app->m_strAppName.IsEmpty())
        app->m_strAppName = AfxGetAppName();
    AfxSetAppThread(app);
    // A failed InitInstance skips Run but still calls ExitInstance for the exit code.
    if (!app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}
