#include "api/api_service.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "core/json.h"
#include "models/article.h"
#include "models/client.h"
#include "services/article_lookup.h"
#include "services/barcode_lookup.h"
#include "services/client_lookup.h"
#include "support/back_office_answers.h"
#include "support/back_office_test.h"
#include "support/fake_back_office.h"
#include "support/test_main.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <memory>

using namespace std::chrono_literals;

namespace {

enum class Flow { ArticleSearch, ClientSearch, Scan };

// How the flow's request at the row's path fails, or what happens while it waits.
enum class Failure {
    NoClient,       // no client is chosen: nothing is sent
    ServerError,    // 500 with a detail
    Cut,            // the connection is closed without an answer
    Late,           // no answer within the time-out
    Empty,          // an empty list of matches
    Unknown,        // 404: the record is gone
    Replaced,       // a newer search starts while it waits; both then fail with 500
    LineDropped,    // a new invoice drops the line searched for while it waits
    ScreenGone,     // the screen the scan was made on goes while it waits
    InvoiceChanged, // another client is chosen while it waits
};

const QString code = QStringLiteral("3760123456789");
const QString articlesPath = QStringLiteral("/api/articles");
const QString articlePath = QStringLiteral("/api/articles/3");
const QString clientsPath = QStringLiteral("/api/clients");
const QString chosenClientPath = QStringLiteral("/api/clients/7");
const QString scanPath = QStringLiteral("/api/articles/scan/") + code;
const QString scannedArticlePath = QStringLiteral("/api/articles/5");

Json articleJson(int id) {
    return Json{{"id", id},        {"code", "VIS6"},       {"name", "Vis inox 6 mm"},
                {"price", "0.12"}, {"sales_packaging", 1}, {"vat", {{"rate", "20.00"}, {"code", "4"}}}};
}

Json clientJson(int id, const std::string& code) {
    return Json{{"id", id}, {"code", code}, {"name", "Boulangerie Martin"}, {"city", "Lyon"}};
}

// The first request of each flow: a failure there is held from the start, a later one only once
// the first has been answered.
QString firstPathOf(Flow flow) {
    switch (flow) {
    case Flow::ArticleSearch:
        return articlesPath;
    case Flow::ClientSearch:
        return clientsPath;
    case Flow::Scan:
        return scanPath;
    }
    return {};
}

bool waitsAtThePath(Failure failure) {
    switch (failure) {
    case Failure::Late:
    case Failure::Replaced:
    case Failure::LineDropped:
    case Failure::ScreenGone:
    case Failure::InvoiceChanged:
        return true;
    default:
        return false;
    }
}

} // namespace

Q_DECLARE_METATYPE(Flow)
Q_DECLARE_METATYPE(Failure)

// The article search, the client search and the barcode scan, each made to fail on every path
// it has: whatever the way it ends, the progress bar of a search went on once and goes off once
// (a scan, in the background, never shows it), the outcome told is the one of that path, and
// nothing is put in the invoice. A failed scan shows nothing but leaves a console line.
class LookupsTest : public BackOfficeTest {
    Q_OBJECT
private:
    std::unique_ptr<ControllerRegistry> m_registry;
    // The outcomes the flow told, by their signal's name, and the progress bar's changes.
    QStringList m_told;
    QList<bool> m_busyChanges;
    std::unique_ptr<QObject> m_screen;
    std::weak_ptr<ArticleLine> m_line;
    // The scan on its way; it deletes itself once over.
    QPointer<BarcodeLookup> m_scan;

    ControllerRegistry& registry() { return *m_registry; }
    bool loading() { return registry().get<AppController>().loading(); }

    void chooseClient(int id) {
        registry().get<ClientController>().selectClient(
            Client::fromJson(clientJson(id, "C" + std::to_string(id))));
    }

    template <typename Owner, typename Signal> void hear(Owner* owner, Signal signal, const QString& name) {
        connect(owner, signal, this, [this, name] { m_told << name; });
    }

    void scriptAnswersThatSucceed() {
        m_backOffice->answer("GET", articlesPath, 200, body(Json::array({articleJson(3)})));
        m_backOffice->answer("GET", articlePath, 200, body(articleJson(3)));
        m_backOffice->answer("GET", clientsPath, 200, body(Json::array({clientJson(7, "C7")})));
        m_backOffice->answer("GET", chosenClientPath, 200, body(clientJson(7, "C7")));
        m_backOffice->answer("GET", scanPath, 200, body(articleJson(5)));
        m_backOffice->answer("GET", scannedArticlePath, 200, body(articleJson(5)));
    }

    void scriptFailure(const QString& path, Failure failure) {
        switch (failure) {
        case Failure::ServerError:
        case Failure::Replaced:
            m_backOffice->answer("GET", path, 500, R"({"detail": "Base indisponible"})");
            break;
        case Failure::Cut:
            m_backOffice->answer("GET", path, ScriptedAnswer::cut());
            break;
        case Failure::Empty:
            m_backOffice->answer("GET", path, 200, "[]");
            break;
        case Failure::Unknown:
            m_backOffice->answer("GET", path, 404, R"({"detail": "Inconnu"})");
            break;
        default:
            break;
        }
    }

    // From the request at `path` on, answers are held; those before it go out.
    void holdAnswersFrom(Flow flow, const QString& path, QObject& whileAlive) {
        const QString first = firstPathOf(flow);
        if (path == first) {
            m_backOffice->holdAnswers();
            return;
        }
        // Told once the first answer has left.
        connect(m_backOffice.get(), &FakeBackOffice::requestReceived, &whileAlive,
                [this, first](const RecordedRequest& request) {
                    if (request.path == first)
                        m_backOffice->holdAnswers();
                });
    }

    // Records the outcomes the flow tells.
    void listen(Flow flow) {
        switch (flow) {
        case Flow::ArticleSearch: {
            auto& lookup = registry().get<ArticleLookup>();
            hear(&lookup, &ArticleLookup::clientMissing, QStringLiteral("clientMissing"));
            hear(&lookup, &ArticleLookup::noMatch, QStringLiteral("noMatch"));
            hear(&lookup, &ArticleLookup::severalFound, QStringLiteral("severalFound"));
            hear(&lookup, &ArticleLookup::failed, QStringLiteral("failed"));
            return;
        }
        case Flow::ClientSearch: {
            auto& lookup = registry().get<ClientLookup>();
            hear(&lookup, &ClientLookup::noMatch, QStringLiteral("noMatch"));
            hear(&lookup, &ClientLookup::notFound, QStringLiteral("notFound"));
            hear(&lookup, &ClientLookup::severalFound, QStringLiteral("severalFound"));
            hear(&lookup, &ClientLookup::failed, QStringLiteral("failed"));
            return;
        }
        case Flow::Scan:
            return; // each scan is a lookup of its own (start)
        }
    }

    void start(Flow flow) {
        switch (flow) {
        case Flow::ArticleSearch: {
            ArticleLinePtr line = m_line.lock();
            if (!line) {
                // The table alone holds the line, so that a new invoice drops it.
                line = std::make_shared<ArticleLine>(1, 0, std::nullopt, std::nullopt);
                registry().get<TableController>().addRow(line, false);
                m_line = line;
            }
            registry().get<ArticleLookup>().search(QStringLiteral("vis"), line);
            return;
        }
        case Flow::ClientSearch:
            registry().get<ClientLookup>().search(QStringLiteral("C7"), ClientField::Code);
            return;
        case Flow::Scan: {
            m_scan = new BarcodeLookup(registry(), m_screen.get());
            hear(m_scan.data(), &BarcodeLookup::noClientChosen, QStringLiteral("noClientChosen"));
            hear(m_scan.data(), &BarcodeLookup::notFound, QStringLiteral("notFound"));
            m_scan->start(code);
            return;
        }
        }
    }

    // What happens while the request waits.
    void meanwhile(Flow flow, Failure failure) {
        switch (failure) {
        case Failure::Replaced:
            start(flow);
            QTRY_COMPARE(m_backOffice->heldCount(), 2);
            break;
        case Failure::LineDropped:
            registry().get<AppController>().resetInvoice();
            QVERIFY(m_line.expired());
            break;
        case Failure::ScreenGone:
            m_screen.reset();
            break;
        case Failure::InvoiceChanged:
            chooseClient(8);
            break;
        default:
            break;
        }
    }

    static void addRow(const QByteArray& name, Flow flow, const QString& path, Failure failure,
                       const QStringList& told) {
        QTest::newRow(name.constData()) << flow << path << failure << told;
    }

private Q_SLOTS:
    void init() {
        BackOfficeTest::init();
        m_registry = std::make_unique<ControllerRegistry>(m_backOffice->env());
        registry().get<ArticleLookup>().setDelay(1ms);
        registry().get<ClientLookup>().setDelay(1ms);
        AppController& app = registry().get<AppController>();
        connect(&app, &Observable::changed, this, [this, &app] {
            if (m_busyChanges.value(m_busyChanges.size() - 1, false) != app.loading())
                m_busyChanges << app.loading();
        });
        m_screen = std::make_unique<QObject>();
        m_told.clear();
        m_busyChanges.clear();
    }

    void cleanup() {
        // The screen goes first, and the scans made on it with it.
        m_screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_registry.reset();
        BackOfficeTest::cleanup();
    }

    void everyWayAFlowFailsLeavesTheProgressBarOff_data() {
        QTest::addColumn<Flow>("flow");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QStringList>("told");
        const QStringList failed{QStringLiteral("failed")};
        const QStringList nothing;
        const Flow article = Flow::ArticleSearch;
        addRow("article: no client", article, QString(), Failure::NoClient,
               {QStringLiteral("clientMissing")});
        addRow("article search: server error", article, articlesPath, Failure::ServerError, failed);
        addRow("article search: connection cut", article, articlesPath, Failure::Cut, failed);
        addRow("article search: too late", article, articlesPath, Failure::Late, failed);
        addRow("article search: no match", article, articlesPath, Failure::Empty,
               {QStringLiteral("noMatch")});
        addRow("article search: replaced", article, articlesPath, Failure::Replaced, failed);
        addRow("article search: line dropped", article, articlesPath, Failure::LineDropped, nothing);
        addRow("article match: server error", article, articlePath, Failure::ServerError, failed);
        addRow("article match: connection cut", article, articlePath, Failure::Cut, failed);
        addRow("article match: too late", article, articlePath, Failure::Late, failed);
        addRow("article match: gone", article, articlePath, Failure::Unknown, nothing);
        addRow("article match: line dropped", article, articlePath, Failure::LineDropped, nothing);

        const Flow client = Flow::ClientSearch;
        addRow("client search: server error", client, clientsPath, Failure::ServerError, failed);
        addRow("client search: connection cut", client, clientsPath, Failure::Cut, failed);
        addRow("client search: too late", client, clientsPath, Failure::Late, failed);
        addRow("client search: no match", client, clientsPath, Failure::Empty, {QStringLiteral("noMatch")});
        addRow("client search: replaced", client, clientsPath, Failure::Replaced, failed);
        addRow("client match: server error", client, chosenClientPath, Failure::ServerError, failed);
        addRow("client match: connection cut", client, chosenClientPath, Failure::Cut, failed);
        addRow("client match: too late", client, chosenClientPath, Failure::Late, failed);
        addRow("client match: gone", client, chosenClientPath, Failure::Unknown, {QStringLiteral("notFound")});

        const Flow scan = Flow::Scan;
        addRow("scan: no client", scan, QString(), Failure::NoClient, {QStringLiteral("noClientChosen")});
        for (const QString& path : {scanPath, scannedArticlePath}) {
            const QByteArray step = path == scanPath ? "barcode" : "article";
            const auto row = [&step](const char* what) { return QByteArray("scan, " + step + ": " + what); };
            addRow(row("server error"), scan, path, Failure::ServerError, nothing);
            addRow(row("connection cut"), scan, path, Failure::Cut, nothing);
            addRow(row("too late"), scan, path, Failure::Late, nothing);
            addRow(row("unknown"), scan, path, Failure::Unknown, {QStringLiteral("notFound")});
            addRow(row("screen gone"), scan, path, Failure::ScreenGone, nothing);
            addRow(row("another invoice"), scan, path, Failure::InvoiceChanged, nothing);
        }
    }
    void everyWayAFlowFailsLeavesTheProgressBarOff() {
        QFETCH(Flow, flow);
        QFETCH(QString, path);
        QFETCH(Failure, failure);
        QFETCH(QStringList, told);
        scriptAnswersThatSucceed();
        scriptFailure(path, failure);
        // The client search starts without a client: one chosen at the end was chosen wrongly.
        if (failure != Failure::NoClient && flow != Flow::ClientSearch)
            chooseClient(7);
        if (failure == Failure::Late)
            registry().get<ApiService>().setTimeout(200ms);
        if (flow == Flow::Scan &&
            (failure == Failure::ServerError || failure == Failure::Cut || failure == Failure::Late))
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^Lecture du code-barres " + code + " : Exception: "));
        QObject holding;
        if (waitsAtThePath(failure))
            holdAnswersFrom(flow, path, holding);

        listen(flow);
        start(flow);
        if (waitsAtThePath(failure)) {
            QTRY_COMPARE(m_backOffice->heldCount(), 1);
            QCOMPARE(m_backOffice->lastRequest().path, path);
            QCOMPARE(loading(), flow != Flow::Scan);
            meanwhile(flow, failure);
            if (failure != Failure::Late)
                m_backOffice->releaseHeld();
        }

        if (flow == Flow::Scan)
            QTRY_VERIFY(!m_scan);
        else
            QTRY_VERIFY(!loading());
        const QList<bool> onThenOff{true, false};
        const bool barShown = failure != Failure::NoClient && flow != Flow::Scan;
        QCOMPARE(m_busyChanges, barShown ? onThenOff : QList<bool>{});
        QCOMPARE(m_told, told);
        for (const ArticleLinePtr& line : registry().get<TableController>().lines())
            QVERIFY(!line->articleId);
        if (flow == Flow::ClientSearch)
            QVERIFY(!registry().get<ClientController>().client());
        if (failure == Failure::NoClient)
            QVERIFY(m_backOffice->requests().isEmpty());
    }
};

KORVELL_GUILESS_TEST_MAIN(LookupsTest)
#include "tst_lookups.moc"
