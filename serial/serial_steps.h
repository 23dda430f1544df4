#pragma once
// The serial engine's steps: what each step word of the mailbox makes the
// engine do in each mode, and the word a scale's refusal is reported by.

#include <optional>

#include "platform/base/cstring.h"
#include "protocol/data_kinds.h"
#include "protocol/scale_codes.h"
#include "protocol/serial_words.h"

enum class SerialAction { None, Open, Join, Close, Frame, Data };

// What the engine does with step in mode (nullopt: no mode read).
[[nodiscard]] SerialAction ModeAction(std::optional<TransferCommand> mode, const CString& step);
// A request whose ACK the scale's records follow.
[[nodiscard]] bool IsRequestStep(const CString& step);
// Data steps of a broadcast, answered by the first joined scale only.
[[nodiscard]] bool IsBroadcastDataStep(const CString& step);
// The result word of a refusal (memory full, process error, data length
// miss), in its broadcast form in a broadcast; nullopt for any other code.
[[nodiscard]] std::optional<SerialWord> RefusalWord(NakCode code, bool broadcast);

// The pieces a data step's long frame goes in, and which one is out.
class SerialPieces {
public:
    // A frame of count pieces (2 or more) starts with its first.
    void Start(int count)
    {
        m_count = count;
        m_index = 1;
    }
    // The frame goes whole.
    void Reset() { m_count = m_index = 0; }
    // The piece out (1 the first); 0 when the frame goes whole.
    [[nodiscard]] int Index() const { return m_index; }
    // After the piece out is acknowledged: another piece follows.
    [[nodiscard]] bool HasNext() const { return m_index > 0 && m_index < m_count; }
    void Advance() { ++m_index; }

private:
    int m_count = 0;
    int m_index = 0;
};
