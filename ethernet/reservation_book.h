#pragma once
// ReservationBook: what a reservation's runs read and write of it: its stored
// row, the item copies a sending run sends (in the reservation database), the
// row's status there, each run's line in the report file, and the texts its
// boxes show.

#include <cstddef>

#include "db/reservation_dao_helper.h"
#include "ethernet/reservation_rules.h"
#include "platform/base/cstring.h"

class ReservationBook {
public:
    void SetRow(const ReservationRow& row) { m_row = row; }
    const ReservationRow& Row() const { return m_row; }

    // The item copies stored with the reservation, or why they could not be
    // counted (the database did not open, or the count failed).
    struct ItemCount {
        bool read = true;
        std::size_t items = 0;
        CString why; // when not read
    };
    [[nodiscard]] ItemCount CountItems();
    // The stored copy index; kDbNoRows or "" when there is none.
    CString ItemAt(int index);
    void SetStatus(const char* status);
    // The run's line in the report file.
    void WriteReport(const CString& report);
    // The run ends: its line, and the status its period leaves.
    void Close(const CString& report);
    // The box text, naming the reservation and the scale.
    CString Named(const CString& text) const;

private:
    ReservationRow m_row;
    CReservationDaoHelper m_dao;
};
