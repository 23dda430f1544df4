/*
 * Offers a listed command to the main frame's left pane: the id is looked up in ids, the pane is
 * found through the main frame, and the result of its OnCmdMsg is returned.
 */
#include "screens/command_forwarding.h"

#include <algorithm>

#include "shell/calvorn_view.h"
#include "shell/main_frame.h"

std::optional<BOOL> ForwardToLeftPane(
    std::initializer_list<UINT> ids, UINT id, int code, void* extra, void* handlerInfo)
{
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        return std::nullopt;
    CMainFrame* frame = GetMainFrame();
    CCalvornView* pane = frame ? frame->GetCalvornView() : nullptr;
    if (!pane)
        return std::nullopt;
    return pane->OnCmdMsg(id, code, extra, handlerInfo);
}
