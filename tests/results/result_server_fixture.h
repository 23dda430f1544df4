#pragma once
// The results server on a private data root, listening on a free loopback
// port of 1500-8000, with scale 127.0.0.1 registered as "Front" of manager m1
// and the clock at 3 May 2006, 9:07. The left pane is a stand-in holding what
// the server told it, with m1 logged in. The register's clock moves a refresh
// period on at each change of Manager.mdb, so that the server started by
// Start() answers with the register as it is now.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <string>
#include <thread>

#include "db/checked_dao_helper.h"
#include "db/general_dao_helper.h"
#include "platform/base/datetime.h"
#include "results/result_server.h"
#include "shell/calvorn_view.h" // kManagerFolder, kManagerTemplateId
#include "shell/file_helpers.h"
#include "shell/scale_dialogs.h"
#include "tests/results/reopening_crowd.h"
#include "tests/support/server_client.h"
#include "tests/support/temp_data_root.h"
#include "tests/support/ui_pump.h"

// The left pane as the results server sees it.
class FakeServerPane : public CResultServerHost {
public:
    void ServerStarted(const CString& database, const CString&) override
    {
        serverMode = TRUE;
        databasePath = database;
    }
    void ServerStopped() override { serverMode = FALSE; }
    const CString& UserId() const override { return userId; }

    BOOL serverMode = FALSE;
    CString databasePath;
    CString userId = "m1";
};

class ResultServerFixture : public testing::Test {
protected:
    void SetUp() override
    {
        std::tm t {};
        t.tm_year = 2006 - 1900;
        t.tm_mon = 4;
        t.tm_mday = 3;
        t.tm_hour = 9;
        t.tm_min = 7;
        t.tm_isdst = -1;
        const std::time_t when = std::mktime(&t);
        AfxSetClock([when] { return std::chrono::system_clock::from_time_t(when); });
        MakeDirectoryPath(kManagerFolder);
        ASSERT_TRUE(ProvisionDatabaseFile(kManagerTemplateId, kManagerDatabase));
        ASSERT_TRUE(ProvisionDatabaseFile(kServerTemplateId, kServerDatabase));
        Register("127.0.0.1", "m1");
        m_port = scalesim::FreeServerPort("127.0.0.1");
        TempDataRoot::WriteAll(m_root.Native(kServerPortFile), std::to_string(m_port));
    }

    void TearDown() override
    {
        m_server.reset();
        AfxSetClock(nullptr);
    }

    // Starts the server on loopback; the "Server Start" box is answered.
    void Start()
    {
        m_server = std::make_unique<CResultServer>(m_pane);
        m_server->SetListenAddress("127.0.0.1");
        m_server->SetRegisterClock(
            [] { return std::chrono::steady_clock::now() + s_registerChanges.load() * kRegisterRefresh; });
        ASSERT_TRUE(m_server->StartResultServer());
    }

    void Register(const char* ip, const char* mgId)
    {
        CString sql;
        sql.Format("INSERT INTO [ScaleMG]([scale_num], [scale_name], [ip], [com_port], [mg_id]) VALUES('1', "
                   "'Front', '%s', '1', '%s')",
            ip, mgId);
        Execute(kManagerDatabase, sql);
    }

    // Item 77, "Pear" (POS code 9), of manager m1 in Server_Store.mdb.
    static void StorePear()
    {
        Execute(kServerDatabase,
            "INSERT INTO [Item]([item_num], [item_name], [pos_code], [mg_id]) VALUES('77', 'Pear', '9', "
            "'m1')");
    }

    static void Execute(const char* path, const CString& sql)
    {
        CCheckedDaoHelper dao;
        dao.OpenDatabase(path);
        ASSERT_TRUE(dao.ExecuteChecked(sql)) << sql.GetString();
        dao.CloseDatabase();
        if (std::string(path) == kManagerDatabase)
            ++s_registerChanges;
    }

    static CCheckedDaoHelper::Rows Select(const char* path, const CString& sql)
    {
        CCheckedDaoHelper dao;
        dao.OpenDatabase(path);
        CCheckedDaoHelper::Rows rows;
        EXPECT_NE(dao.Select(sql, &rows), CCheckedDaoHelper::Lookup::Failed) << sql.GetString();
        dao.CloseDatabase();
        return rows;
    }

    // A client connected to the server, its connection accepted.
    std::unique_ptr<scalesim::ServerClient> Connect()
    {
        auto client = std::make_unique<scalesim::ServerClient>();
        const std::size_t before = m_server->GetConnectionCount();
        EXPECT_TRUE(client->Connect("127.0.0.1", m_port));
        EXPECT_TRUE(PumpUntil([&] { return m_server->GetConnectionCount() > before; }));
        return client;
    }

    // Sends bytes and pumps until the client holds count replies in all.
    static bool Exchange(scalesim::ServerClient& client, const scalesim::Bytes& bytes, std::size_t count)
    {
        return client.Send(bytes) && PumpUntil([&] { return client.ReplyCount() >= count; });
    }

    std::vector<std::string> LogLines() const
    {
        return TempDataRoot::ReadCrLfLines(m_root.Native("C:\\Zuvar\\Server log\\2006_5_3\\Calvorn_log.txt"));
    }

    // The sum of the counts the log's tally lines give for field ("Closed
    // For A New Connection", say) of address ip ("" for every address).
    std::size_t TallyCount(const std::string& ip, const std::string& field) const
    {
        std::size_t sum = 0;
        for (const std::string& line : LogLines()) {
            const auto at = line.find("||" + field + " : ");
            if (at != std::string::npos && line.find("||Since : ") != std::string::npos
                && (ip.empty() || line.find("Addr : " + ip + "||") != std::string::npos))
                sum += std::stoul(line.substr(at + field.size() + 5));
        }
        return sum;
    }

    TempDataRoot m_root;
    ScopedMessageBoxScript m_boxes;
    unsigned m_port = 0;
    FakeServerPane m_pane;
    std::unique_ptr<CResultServer> m_server;
    static inline std::atomic<int> s_registerChanges { 0 };
};
