/*
 * Helpers that make folder paths, write embedded database templates to disk, guard files a command
 * must not overwrite, and format the log's time. LookAtTemplateTarget only inspects a path and
 * picks Write, Keep or Refuse. ProvisionDatabaseFile combines it with WriteResourceFile, so a
 * template goes only into a missing or empty file. ConfirmFileWrite checks IsProgramDatabase and
 * IsReceivedDataPath first, and only then asks before replacing a file that already exists.
 */
#include "shell/file_helpers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <span>

#include "db/dao_helper.h"
#include "db/store_paths.h"
#include "platform/base/datetime.h"
#include "platform/base/exception.h"
#include "platform/base/file.h"
#include "platform/base/file_system.h"
#include "platform/base/path.h"
#include "platform/base/resource.h"
#include "platform/dao/dao_database.h"
#include "platform/wnd/core/msgbox.h"

namespace {

constexpr const char* kResourceMissingText = "리소스를 찾을 수 없거나 불러올수 없습니다.";
constexpr const char* kResourceLockText = "메로리를 할당할 수 없습니다.";

BOOL IsFolder(const CString& path)
{
    const DWORD attributes = GetFileAttributes(path);
    // && binds tighter than ?:, so the whole condition picks TRUE. INVALID_FILE_ATTRIBUTES has
    // every bit set, including the directory bit, so it must be excluded first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? TRUE : FALSE;
}

constexpr const char* kProgramDatabases[] = {
    kManagerDatabase,
    kScaleSettingsDatabase,
    kReservationDatabase,
    "C:\\Windows\\system\\Manager\\Server_Store.mdb",
    "C:\\Zuvar\\ResultData\\Result_Sum.mdb",
};

constexpr const char* kReceivedDataFolder = "C:\\ZUVAR\\ScaleData";

// The native path with "." and ".." steps and the links of its existing part
// resolved; empty when it cannot be mapped.
std::string ResolvedPath(const CString& path)
{
    const std::string native = MapWindowsPath(path.View());
    if (native.empty())
        return native;
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(native, error);
    return error ? std::string() : resolved.string();
}

} // namespace

BOOL MakeDirectoryPath(CString path)
{
    if (path.IsEmpty())
        return FALSE;
    if (IsFolder(path))
        return TRUE;
    // Each separator closes a prefix; the first prefix (the drive, or the
    // root of a native path) is never created.
    CString prefix;
    // For "C:\a\b", the prefix "C:" at the first separator is skipped and "C:\a" is made at the
    // second. The loop then ends and "C:\a\b" is made. A native "/x/y" skips its empty first
    // prefix.
    bool first = true;
    for (int i = 0; i < path.GetLength(); ++i) {
        const char ch = path[i];
        if (ch == '\\' || ch == '/') {
            // CreateDirectory's result is ignored: an existing folder fails harmlessly, and
            // success is judged by IsFolder at the end.
            if (!first && !prefix.IsEmpty())
                CreateDirectory(prefix, nullptr);
            first = false;
        }
        prefix += ch;
    }
    // A path with no separator is never created here; it gives TRUE only if it is already a
    // folder.
    if (!first)
        CreateDirectory(path, nullptr);
    return IsFolder(path);
}

BOOL WriteResourceFile(UINT resourceId, CString path, CString shownPath)
{
    // Only the low 16 bits select the resource: 0x10096 looks up 0x96 (150).
    const UINT id = resourceId & 0xFFFF;
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC resource = FindResource(module, id, kDatabaseTemplateType);
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    if (!loaded) {
        AfxMessageBox(kResourceMissingText);
        return FALSE;
    }
    const void* bytes = LockResource(loaded);
    const DWORD size = SizeofResource(module, resource);
    if (!bytes || size == 0) {
        AfxMessageBox(kResourceLockText);
        return FALSE;
    }
    const std::span<const std::uint8_t> data(static_cast<const std::uint8_t*>(bytes), size);
    // Keyed afresh: every store made from the template has a salt of its own.
    const DWORD attributes = GetFileAttributes(path);
    try {
        // A read-only target takes the same catch path as a failed write, so it shows the same
        // message and gives FALSE.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            AfxThrowFileException(CFileException::accessDenied);
        CDaoDatabase::CreateFromImage(data, path, kStoreDatabaseConnect);
    } catch (CException* e) {
        e->Delete();
        ShowFileNotMaking(shownPath.IsEmpty() ? path : shownPath);
        return FALSE;
    }
    return TRUE;
}

TemplateTarget LookAtTemplateTarget(const CString& path)
{
    // Only looked at: an empty file made here when the template then cannot
    // be written (a full disk) would be taken for a damaged file later.
    CFile file;
    // shareDenyNone lets a file that another program holds open still be measured.
    if (file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
        const ULONGLONG length = file.GetLength();
        file.Close();
        return length != 0 ? TemplateTarget::Keep : TemplateTarget::Write;
    }
    // Opening failed. A path with no attributes does not exist and may be written. One that exists
    // but cannot be read is refused.
    if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES)
        return TemplateTarget::Write;
    ShowFileNotMaking(path);
    return TemplateTarget::Refuse;
}

void ShowFileNotMaking(const CString& path)
{
    CString text;
    text.Format("%s =>DB File not making", path.GetString());
    AfxMessageBox(text);
}

BOOL ProvisionDatabaseFile(UINT resourceId, CString path)
{
    const TemplateTarget target = LookAtTemplateTarget(path);
    // Refuse gives FALSE with no second message, because LookAtTemplateTarget has already shown
    // one.
    if (target != TemplateTarget::Write)
        return target == TemplateTarget::Keep ? TRUE : FALSE;
    return WriteResourceFile(resourceId, path);
}

CString GetLogTimeText()
{
    const CTime now = CTime::GetCurrentTime();
    CString text;
    // %2d pads single-digit fields with spaces, not zeros.
    text.Format(
        "%4d/%2d/%2d:%2dH-%2dM", now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(), now.GetMinute());
    return text;
}

BOOL IsProgramDatabase(const CString& path)
{
    if (path.IsEmpty())
        return FALSE;
    for (const char* database : kProgramDatabases)
        if (IsSameFile(path, database))
            return TRUE;
    return FALSE;
}

BOOL IsReceivedDataPath(const CString& path)
{
    const std::string folder = ResolvedPath(kReceivedDataFolder);
    const std::string file = ResolvedPath(path);
    // The file must be longer than the folder and continue with '/'. This excludes the folder
    // itself and a sibling such as "ScaleData2". A path that cannot be resolved is not treated as
    // inside the folder.
    if (folder.empty() || file.size() <= folder.size() || file[folder.size()] != '/')
        return FALSE;
    return std::equal(folder.begin(), folder.end(), file.begin(),
               [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a))
                       == std::tolower(static_cast<unsigned char>(b));
               })
        ? TRUE
        : FALSE;
}

BOOL ConfirmFileWrite(const CString& path)
{
    CString text;
    const std::string shown = WindowsFormOf(path.View());
    // Refused before the existence check, so even a new file under the received-data folder is
    // turned down.
    if (IsProgramDatabase(path) || IsReceivedDataPath(path)) {
        text.Format(kFileRefusedText, shown.c_str());
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES)
        return TRUE;
    text.Format(kReplaceFileText, shown.c_str());
    // Only an explicit Yes allows the write; No is the default button.
    return AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES ? TRUE : FALSE;
}
