#include "MiscMethods.h"
#include "PhoneServices.h"
#include "TestPrinting.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include "TemporaryFolder.h"
#include <gtest/gtest.h>

#include <memory>

using M = MiscMethods;

namespace {

// Processes found by the ps | grep | awk chain: by any text on their
// command line, without regard to case, the first listed winning.
class Processes : public testing::Test {
protected:
    QProcess *start(const QStringList &arguments)
    {
        auto *process = new QProcess;
        process->start(QStringLiteral("sleep"), arguments);
        EXPECT_TRUE(process->waitForStarted());
        started.emplace_back(process);
        return process;
    }
    void TearDown() override
    {
        for (auto &process : started) {
            process->kill();
            process->waitForFinished();
        }
    }
    std::vector<std::unique_ptr<QProcess>> started;
    TemporaryFolder dir;
};

TEST_F(Processes, AreFoundByAnyTextOnTheirCommandLineFirstListedFirst)
{
    QProcess *older = start({QStringLiteral("130.625")});
    QProcess *younger = start({QStringLiteral("30.625")});
    EXPECT_EQ(M::pidForApplication(QStringLiteral("30.625")), older->processId())
        << "\"sleep 130.625\" contains the name too, and is listed first";
    EXPECT_EQ(M::pidForApplication(QStringLiteral("SLEEP 30.625")), younger->processId());
    EXPECT_EQ(M::pidForApplication(QStringLiteral("nomen-no-such-process-4711")), 0);

    // Names are patterns handed to grep, never shell text or options.
    const QString marker = dir.filePath(QStringLiteral("ran"));
    for (const QString &name : {QStringLiteral("$(touch %1)").arg(marker), QStringLiteral("`touch %1`").arg(marker),
                                QStringLiteral("; touch %1").arg(marker), QStringLiteral("-r --include=%1").arg(marker)})
        EXPECT_EQ(M::pidForApplication(name), 0) << name.toStdString();
    EXPECT_FALSE(QFile::exists(marker));

    EXPECT_TRUE(M::killApplication(QStringLiteral("sleep 130.625")));
    ASSERT_TRUE(older->waitForFinished(5000));
    EXPECT_EQ(older->exitStatus(), QProcess::CrashExit) << "killed by signal 9";
    EXPECT_EQ(M::pidForApplication(QStringLiteral("sleep 30.625")), younger->processId());
    EXPECT_FALSE(M::killApplication(QStringLiteral("nomen-no-such-process-4711")));
    EXPECT_EQ(younger->state(), QProcess::Running);
}

TEST_F(Processes, LaunchedPathsAreTheUsersPrograms)
{
    start({QStringLiteral("30")});
    const QStringList paths = M::returnLaunchedApplicationsPaths();
    EXPECT_TRUE(paths.contains(QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())) << paths.join(u' ').toStdString();
    EXPECT_TRUE(paths.contains(QFileInfo(QStandardPaths::findExecutable("sleep")).canonicalFilePath())) << paths.join(u' ').toStdString();
    for (const QString &path : paths)
        EXPECT_TRUE(path.startsWith(u'/') && !path.endsWith(u'/')) << path.toStdString();
}

// A web server inside the test: it records each request and answers with a
// canned page, or keeps silent.
class CannedServer {
public:
    explicit CannedServer(QByteArray page, bool silent = false) : page_(std::move(page)), silent_(silent)
    {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1/base/").arg(server_.serverPort()); }
    QList<QByteArray> requests;

private:
    void read(QTcpSocket *socket)
    {
        buffer_ += socket->readAll();
        const qsizetype end = buffer_.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer_.left(end).toLower();
        const qsizetype length = head.indexOf("content-length: ");
        const qsizetype need = length < 0 ? 0 : head.mid(length + 16).split('\r').first().toLongLong();
        if (buffer_.size() < end + 4 + need)
            return;
        requests.append(buffer_);
        buffer_.clear();
        if (silent_)
            return;
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(page_.size()) + "\r\n\r\n" + page_);
        socket->disconnectFromHost();
    }
    QTcpServer server_;
    QByteArray buffer_;
    QByteArray page_;
    bool silent_;
};

class PhoneServicesTest : public testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        UserDefaults::registerDefault(QVariant(), QStringLiteral("SMSGatewayURL"));
        UserDefaults::registerDefault(QVariant(), QStringLiteral("ReversePhoneLookupURL"));
        UserDefaults::registerDefault(QVariant(), QStringLiteral("NetworkTimeout"));
    }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }
    static void use(const CannedServer &server)
    {
        UserDefaults::registerDefault(server.address(), QStringLiteral("SMSGatewayURL"));
        UserDefaults::registerDefault(server.address(), QStringLiteral("ReversePhoneLookupURL"));
    }
    TemporaryFolder config;
};

TEST_F(PhoneServicesTest, TheGatewayGetsTheFormAndAnswersWhetherItWasSent)
{
    CannedServer server("<html><b>Message SENT</b> to your phone</html>");
    use(server);
    EXPECT_TRUE(M::sendGoogleSMS(QStringLiteral("50% off & more"), QStringLiteral("Hi there"),
                                 QStringLiteral("+1 (555) 123-4567"), QStringLiteral("VERIZON")));
    ASSERT_EQ(server.requests.size(), 1);
    const QByteArray request = server.requests.first();
    EXPECT_TRUE(request.startsWith("POST /base/sendtophone HTTP/1.1\r\n")) << request.constData();
    EXPECT_TRUE(request.toLower().contains("content-type: application/x-www-form-urlencoded"));
    EXPECT_TRUE(request.endsWith("\r\n\r\nclient=navclient-ffsms&gl=US&hl=en&c=1&subject=Hi%20there&text=50%25%20off%20%26"
                                 "%20more&mobile_user_id=+15551234567&carrier=VERIZON&send_button=Send"))
        << request.constData();

    // Refused before anything is sent.
    EXPECT_FALSE(M::sendGoogleSMS("hello", "", "call me", "VERIZON")) << "no digits";
    EXPECT_FALSE(M::sendGoogleSMS("hello", "", "5551234567", "verizon")) << "codes are exact";
    EXPECT_FALSE(M::sendGoogleSMS("hello", "", "5551234567", "ACME"));
    EXPECT_EQ(server.requests.size(), 1);
    UserDefaults::registerDefault(QStringLiteral("file:///etc/"), QStringLiteral("SMSGatewayURL"));
    EXPECT_FALSE(M::sendGoogleSMS("hello", "", "5551234567", "ATT")) << "only web addresses";
    UserDefaults::registerDefault(QVariant(), QStringLiteral("SMSGatewayURL"));
    EXPECT_FALSE(M::sendGoogleSMS("hello", "", "5551234567", "ATT")) << "no gateway set";
    EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(PhoneServicesTest, TheGatewayFailsOnOtherPagesRefusalsAndSilence)
{
    CannedServer other("<html>Please try again</html>");
    use(other);
    EXPECT_FALSE(M::sendGoogleSMS("hello", "", "5551234567", "OMNIPOINT"));
    EXPECT_EQ(other.requests.size(), 1);

    quint16 closedPort = 0;
    {
        QTcpServer gone;
        ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
        closedPort = gone.serverPort();
    }
    UserDefaults::registerDefault(QStringLiteral("http://127.0.0.1:%1").arg(closedPort), "SMSGatewayURL");
    EXPECT_FALSE(M::sendGoogleSMS("hello", "", "5551234567", "ATT"));

    CannedServer silent("", true);
    use(silent);
    UserDefaults::registerDefault(1, QStringLiteral("NetworkTimeout"));
    QDeadlineTimer deadline(20000);
    EXPECT_FALSE(M::sendGoogleSMS("hello", "", "5551234567", "ATT"));
    EXPECT_EQ(M::returnCarrierForMobileNumber("5551234567"), std::nullopt);
    EXPECT_FALSE(deadline.hasExpired()) << "the timeout default ended both requests";
    EXPECT_EQ(silent.requests.size(), 2);
}

TEST_F(PhoneServicesTest, TheLookupReadsTheProviderFromThePage)
{
    CannedServer cingular("<p><span>Provider: CINGULAR Wireless LLC</span> (mobile)</p>");
    use(cingular);
    EXPECT_EQ(M::returnCarrierForMobileNumber(QStringLiteral("+1 555-123-4567")), QStringLiteral("ATT"));
    ASSERT_EQ(cingular.requests.size(), 1);
    EXPECT_TRUE(cingular.requests.first().startsWith("GET /base/search/ReversePhone?full_phone=%2B15551234567 HTTP/1.1"))
        << cingular.requests.first().constData();

    const std::pair<QByteArray, std::optional<QString>> pages[] = {
        {"provider: Omnipoint Communications</span>", QStringLiteral("TMOBILE")},
        {"PROVIDER: Unicel</span>", QStringLiteral("RCC")},
        {"Provider: Nextel, now Sprint</span>", QStringLiteral("NEXTEL")},
        {"Provider: Sprint</span> formerly Nextel", QStringLiteral("SPRINT")},
        {"Provider: Acme Telephone</span>", std::nullopt},
        {"Carrier: Verizon</span>", std::nullopt},
        {"Provider: Verizon Wireless", QStringLiteral("VERIZON")},
    };
    for (const auto &[page, code] : pages) {
        CannedServer server(page);
        use(server);
        EXPECT_EQ(M::returnCarrierForMobileNumber(QStringLiteral("5551234567")), code) << page.constData();
    }
    EXPECT_EQ(M::returnCarrierForMobileNumber(QStringLiteral("no number")), std::nullopt);
    UserDefaults::registerDefault(QVariant(), QStringLiteral("ReversePhoneLookupURL"));
    EXPECT_EQ(M::returnCarrierForMobileNumber(QStringLiteral("5551234567")), std::nullopt) << "no service set";
}

// Each row of the table is reachable in its place: a longer name is never
// shadowed by a shorter row it contains.
TEST(CarrierTable, EveryRowGivesItsCode)
{
    const std::pair<const char *, const char *> rows[] = {
        {"Alaska Communications Systems", "ACS"}, {"Alaska Wireless", "ALASKA_WIRELESS_US"},
        {"Alltel", "ALLTEL"}, {"AT&T Mobility", "ATT"}, {"ATT", "ATT"}, {"Cingular", "ATT"},
        {"Bluegrass Cellular", "BLUECELL_US"}, {"Cellcom", "CELLCOM_US"},
        {"Cellular One of San Luis Obispo", "SLO_CELLULAR_US"}, {"Cellular South", "CELL_SOUTH"},
        {"CellularOne", "CELLULARONE"}, {"Centennial", "CENTENNIAL"}, {"Cincinnati Bell", "CINCINNATI_BELL"},
        {"Copper Valley", "COPPER_VALLEY_US"}, {"Helio", "HELIO"}, {"MetroPCS", "METROPCS"},
        {"Midwest Wireless", "MIDWEST_WIRELESS"}, {"Nextel", "NEXTEL"}, {"nTelos", "NTELOS_US"},
        {"T-Mobile", "TMOBILE"}, {"TMobile", "TMOBILE"}, {"Omnipoint", "TMOBILE"}, {"Qwest", "QWEST"},
        {"Sprint PCS", "SPRINT"}, {"SRT Communications", "SRT_US"}, {"SunCom Wireless", "SUNCOM"},
        {"SureWest", "SUREWEST_US"}, {"Unicel", "RCC"}, {"US Cellular", "USCELLULAR"},
        {"Verizon", "VERIZON"}, {"Virgin Mobile", "VIRGIN"}, {"Western Wireless", "WESTERN_WIRELESS"},
    };
    for (const auto &[provider, code] : rows)
        EXPECT_EQ(PhoneServices::carrierForProvider(QString::fromLatin1(provider)), QString::fromLatin1(code))
            << provider;
    EXPECT_EQ(PhoneServices::cleanNumber(QStringLiteral("+44 (20) 7946-0018 ext. 5")), QStringLiteral("+4420794600185"));
}

// Proxies from the environment, upper or lower case, lower case first.
TEST(Proxies, ComeFromTheEnvironment)
{
    const char *names[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY"};
    for (const char *name : names)
        qunsetenv(name);
    qputenv("GSETTINGS_BACKEND", "memory");
    EXPECT_EQ(M::returnProxyInfo(), QVariantMap({{"HTTPEnabled", false}, {"HTTPHost", ""}, {"HTTPPort", 80},
                                                 {"HTTPSEnabled", false}, {"HTTPSHost", ""}, {"HTTPSPort", 443}}));

    qputenv("HTTP_PROXY", "http://ignored.example:1");
    qputenv("http_proxy", "http://user:secret@proxy.example:3128/");
    qputenv("HTTPS_PROXY", "secure.example");
    qputenv("no_proxy", "localhost, .internal,");
    EXPECT_EQ(M::returnProxyInfo(),
              QVariantMap({{"HTTPEnabled", true}, {"HTTPHost", "proxy.example"}, {"HTTPPort", 3128},
                           {"HTTPSEnabled", true}, {"HTTPSHost", "secure.example"}, {"HTTPSPort", 80}}));
    const QVariantMap raw = M::returnProxyInfoRaw();
    EXPECT_EQ(raw.value("HTTPEnable"), QVariant(1));
    EXPECT_EQ(raw.value("HTTPProxy"), QVariant("proxy.example"));
    EXPECT_EQ(raw.value("ExceptionsList"), QVariant(QStringList({"localhost", ".internal"})));
    for (const char *name : names)
        qunsetenv(name);
}

TEST(Reachability, NeedsANameThatResolvesAndARoute)
{
    EXPECT_TRUE(M::isNetworkAvailable(QStringLiteral("localhost")));
    EXPECT_TRUE(M::isNetworkAvailable(QStringLiteral("127.0.0.1")));
    EXPECT_FALSE(M::isNetworkAvailable(QStringLiteral("nomen-test.invalid")));
    EXPECT_FALSE(M::isNetworkAvailable(QString()));
}

} // namespace
