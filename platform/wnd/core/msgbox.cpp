// Message boxes and their test script.

#include "platform/wnd/core/msgbox.h"

#include <deque>
#include <mutex>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/base/resource_script.h"
#include "platform/wnd/core/app.h"
#include "platform/wnd/core/internal/dispatch_internal.h"
#include "platform/wnd/core/internal/wnd_internal.h"
#include "platform/wnd/core/sync.h"

namespace {

// One queued test reply: answer is returned for the box, and when closeWhen is set the box first
// pumps messages until it holds or timeoutMs passes.
struct ScriptedAnswer {
    int answer = IDOK;
    std::function<bool()> closeWhen;
    DWORD timeoutMs = 0;
};

// State shared by every thread that shows or scripts boxes, with all fields guarded by mutex.
// answers is consumed front first, one per box, and records keeps each scripted box with the
// answer it got.
struct Script {
    std::mutex mutex;
    bool enabled = false;
    std::deque<ScriptedAnswer> answers;
    std::vector<MessageBoxRecord> records;
    size_t timedOut = 0;
};

Script& TheScript()
{
    // Allocated once and never deleted, so it has no exit-time destructor.
    static Script* script = new Script;
    return *script;
}

// Buttons of a type, in order; the first is the default unless MB_DEFBUTTONn.
std::vector<int> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return { IDOK, IDCANCEL };
    case MB_ABORTRETRYIGNORE:
        return { IDABORT, IDRETRY, IDIGNORE };
    case MB_YESNOCANCEL:
        return { IDYES, IDNO, IDCANCEL };
    case MB_YESNO:
        return { IDYES, IDNO };
    case MB_RETRYCANCEL:
        return { IDRETRY, IDCANCEL };
    default:
        return { IDOK };
    }
}

int DefaultAnswer(UINT type)
{
    const std::vector<int> buttons = ButtonsOf(type);
    // The MB_DEFBUTTONn field shifted down gives a zero-based index: a field of 1 picks the second
    // button, IDNO for MB_YESNO, and an index past the last button falls back to the first.
    const size_t index = (type & MB_DEFMASK) >> 8;
    return buttons[index < buttons.size() ? index : 0];
}

int ScriptedBox(const MessageBoxRecord& base)
{
    Script& script = TheScript();
    ScriptedAnswer answer;
    // With the queue empty, the box answers as its default button would, e.g. IDOK for a plain
    // box.
    answer.answer = DefaultAnswer(base.type);
    {
        std::lock_guard lock(script.mutex);
        if (!script.answers.empty()) {
            answer = std::move(script.answers.front());
            script.answers.pop_front();
        }
    }
    bool timedOut = false;
    // The lock is not held while pumping, so the condition and other threads can use the script
    // meanwhile. A timeout is only counted; the scripted answer is still returned.
    if (answer.closeWhen)
        timedOut = !AfxPumpUntil(answer.closeWhen, answer.timeoutMs);
    // The record is added after the box closes, so Records lists only boxes that have already
    // answered.
    MessageBoxRecord record = base;
    record.answer = answer.answer;
    std::lock_guard lock(script.mutex);
    script.records.push_back(record);
    if (timedOut)
        ++script.timedOut;
    return answer.answer;
}

// The boxes shown on the UI thread, the newest last. Without a window manager
// nothing gives the keys back when one closes: the box below takes them.
std::vector<QMessageBox*>& OpenBoxes()
{
    static std::vector<QMessageBox*> boxes;
    return boxes;
}

QString ToQt(const CString& text)
{
    return QString::fromUtf8(text.GetString(), text.GetLength());
}

int ShownBox(HWND owner, const MessageBoxRecord& record)
{
    // An owner with no existing widget is treated like no owner and falls back to the active
    // window, which may itself be null.
    QWidget* parent = owner ? wnd_internal::ExistingWidgetOf(owner) : nullptr;
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(parent);
    box.setWindowTitle(ToQt(record.caption));
    box.setText(ToQt(record.text));
    switch (record.type & MB_ICONMASK) {
    case MB_ICONSTOP:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    static const struct {
        int id;
        const char* label;
        QMessageBox::ButtonRole role;
    } kLabels[] = {
        { IDOK, "OK", QMessageBox::AcceptRole },
        { IDCANCEL, "Cancel", QMessageBox::RejectRole },
        { IDABORT, "Abort", QMessageBox::RejectRole },
        { IDRETRY, "Retry", QMessageBox::AcceptRole },
        { IDIGNORE, "Ignore", QMessageBox::AcceptRole },
        { IDYES, "Yes", QMessageBox::YesRole },
        { IDNO, "No", QMessageBox::NoRole },
    };
    const std::vector<int> ids = ButtonsOf(record.type);
    std::vector<std::pair<QPushButton*, int>> buttons;
    const int defaultId = DefaultAnswer(record.type);
    // Buttons are added in ButtonsOf order with fixed English labels. Escape maps to Cancel, or to
    // the only button of a one-button box; abort/retry/ignore sets no escape button.
    for (int id : ids) {
        for (const auto& label : kLabels) {
            if (label.id != id)
                continue;
            QPushButton* button = box.addButton(QString::fromLatin1(label.label), label.role);
            buttons.emplace_back(button, id);
            if (id == defaultId)
                box.setDefaultButton(button);
            if (id == IDCANCEL || (ids.size() == 1))
                box.setEscapeButton(button);
        }
    }
    // exec runs a nested loop, so boxes opened meanwhile are pushed and popped inside it, which
    // keeps OpenBoxes a stack.
    OpenBoxes().push_back(&box);
    box.exec();
    OpenBoxes().pop_back(); // a box opened inside this one has closed before it
    if (!OpenBoxes().empty()) {
        QMessageBox* below = OpenBoxes().back();
        below->raise();
        below->activateWindow();
    }
    // A box closed without a recognized click gives the single button's id, or IDCANCEL for boxes
    // with several buttons.
    for (const auto& [button, id] : buttons)
        if (box.clickedButton() == button)
            return id;
    return ids.size() == 1 ? ids.front() : IDCANCEL;
}

int RunBox(HWND owner, const MessageBoxRecord& record)
{
    // The script takes precedence even when a QApplication exists; without one, nothing can be
    // shown and the default button answers.
    if (MessageBoxScript::IsEnabled())
        return ScriptedBox(record);
    if (!QApplication::instance())
        return DefaultAnswer(record.type);
    return ShownBox(owner, record);
}

} // namespace

namespace {
// Innermost active repeat filter of this thread. Each constructor saves the previous filter and
// each destructor restores it, so filters must end in reverse order of creation.
thread_local CMessageBoxRepeatFilter* t_repeatFilter = nullptr;
} // namespace

CMessageBoxRepeatFilter::CMessageBoxRepeatFilter()
    : m_pOuter(t_repeatFilter)
{
    t_repeatFilter = this;
}

CMessageBoxRepeatFilter::~CMessageBoxRepeatFilter()
{
    t_repeatFilter = m_pOuter;
}

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type)
{
    MessageBoxRecord record;
    record.text = text ? text : "";
    record.caption = caption ? caption : AfxGetAppName();
    record.type = type;
    record.threadId = GetCurrentThreadId();
    if (CMessageBoxRepeatFilter* filter = t_repeatFilter) {
        // Boxes are told apart by text, caption and type together; a repeat returns the stored
        // answer without showing a box or adding a record.
        const auto key = std::make_tuple(record.text.Str(), record.caption.Str(), type);
        if (const auto it = filter->m_answers.find(key); it != filter->m_answers.end())
            return it->second;
        t_repeatFilter = nullptr; // the box itself shows what it is asked to
        const int answer = MessageBox(owner, text, caption, type);
        t_repeatFilter = filter;
        // Stored only after the box closes, so the same box raised again while the first is still
        // open is shown a second time.
        filter->m_answers.emplace(key, answer);
        return answer;
    }
    if (AfxIsUiThread())
        return RunBox(owner, record);
    // Stays the default when the UI thread doesn't run the box and no script is enabled; with a
    // script enabled, this thread answers from it instead.
    int answer = DefaultAnswer(type);
    // Off the UI thread: the box runs there and this thread waits.
    if (!dispatch_internal::RunMessageBoxOnUiThread([&] { answer = RunBox(owner, record); })
        && MessageBoxScript::IsEnabled())
        answer = ScriptedBox(record);
    return answer;
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT)
{
    return MessageBox(nullptr, text, nullptr, type);
}

// The string loaded for promptId becomes the text, and the caption falls back to the application
// name; the third argument is ignored, as in the text overload.
int AfxMessageBox(UINT promptId, UINT type, UINT)
{
    CString text;
    AfxLoadString(promptId, text);
    return MessageBox(nullptr, text, nullptr, type);
}

void MessageBoxScript::Enable()
{
    std::lock_guard lock(TheScript().mutex);
    TheScript().enabled = true;
}

void MessageBoxScript::Disable()
{
    std::lock_guard lock(TheScript().mutex);
    TheScript().enabled = false;
}

BOOL MessageBoxScript::IsEnabled()
{
    std::lock_guard lock(TheScript().mutex);
    return TheScript().enabled ? TRUE : FALSE;
}

// Clears queued answers, records and the timeout count, but leaves enabled as it was.
void MessageBoxScript::Reset()
{
    Script& script = TheScript();
    std::lock_guard lock(script.mutex);
    script.answers.clear();
    script.records.clear();
    script.timedOut = 0;
}

// A reply with no condition, so the box answers at once.
void MessageBoxScript::PushAnswer(int answer)
{
    ScriptedAnswer entry;
    entry.answer = answer;
    std::lock_guard lock(TheScript().mutex);
    TheScript().answers.push_back(std::move(entry));
}

void MessageBoxScript::PushAnswerWhen(int answer, std::function<bool()> closeWhen, DWORD timeoutMs)
{
    ScriptedAnswer entry;
    entry.answer = answer;
    entry.closeWhen = std::move(closeWhen);
    entry.timeoutMs = timeoutMs;
    std::lock_guard lock(TheScript().mutex);
    TheScript().answers.push_back(std::move(entry));
}

// Returns a copy, so the caller can read it while other threads keep adding records.
std::vector<MessageBoxRecord> MessageBoxScript::Records()
{
    std::lock_guard lock(TheScript().mutex);
    return TheScript().records;
}

size_t MessageBoxScript::Count()
{
    std::lock_guard lock(TheScript().mutex);
    return TheScript().records.size();
}

size_t MessageBoxScript::TimedOutCount()
{
    std::lock_guard lock(TheScript().mutex);
    return TheScript().timedOut;
}
