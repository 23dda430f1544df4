#pragma once
// A screen's query as one value: the request its rows are read with and the
// user whose rows they are. The left pane hands it to the work screen, and
// the work screen to the part that sends it, as an argument.

#include <optional>

#include "db/db_request.h"
#include "platform/base/cstring.h"

// The request a query names. The left pane's word may name none: then the
// word is kept as written (the worker serves any word, and a screen whose
// word is its query is known by it); only the mailbox makes one of a word.
class QueryName {
public:
    QueryName() = default;
    QueryName(DbRequest request)
        : m_request(request)
    { }
    QueryName(std::optional<DbRequest> request)
        : m_request(request)
    { }

    [[nodiscard]] std::optional<DbRequest> Request() const { return m_request; }
    // The name the worker's mailbox carries ("" for none).
    [[nodiscard]] CString Text() const { return m_request ? CString(RequestName(*m_request)) : m_word; }

private:
    friend class CMailboxDlg;
    explicit QueryName(const CString& word)
        : m_request(RequestOfName(word.View()))
        , m_word(m_request ? CString() : word)
    { }

    std::optional<DbRequest> m_request;
    CString m_word; // as written, when it names no request
};

struct DbQuery {
    QueryName name;
    CString user;
};
