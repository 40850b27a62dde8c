#include "components/cards/unpaid_invoice_card.h"
#include "controllers/app_controller.h"
#include "controllers/board_card_opening.h"
#include "controllers/chosen_entry_fetch.h"
#include "controllers/client_controller.h"
#include "controllers/login_controller.h"
#include "controllers/token_controller.h"
#include "core/controller_registry.h"
#include "gui/screen_services/invoice_dialogs_service.h"
#include "pages/login_page.h"
#include "services/invoice_mailing.h"
#include "services/smtp_settings.h"
#include "services/unpaid_invoices_query.h"
#include "services/waiting_work_loader.h"
#include "support/back_office_test.h"
#include "support/back_office_answers.h"
#include "support/test_main.h"
#include "support/waiting_work_fixture.h"
#include "ui_kit/snack_bar.h"

#include <QPointer>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace WaitingWorkFixture;

namespace {


// The cashier's actions that wait for the server; the orders board's card fails at each of its
// three requests in turn.
enum class Flow {
    BoardCardOrders,   // the client's orders fetched afresh
    BoardCardClient,   // then the client's record
    BoardCardCreation, // then its single order turned into a pending invoice
    PickerChoice,      // an order chosen in the waiting orders picker
    WaitingOrders,     // F4
    InvoicePdf,        // the PDF of an unpaid invoice
    InvoiceMail,       // an unpaid invoice sent by e-mail
    UnpaidInvoices,    // the side column's unpaid invoices of the chosen client
    Login,
};

enum class Ending {
    ServerError,    // the server refuses
    NetworkFailure, // the connection is cut before the answer
    ScreenGone,     // the screen that asked goes while the answer is on its way
};

struct Request {
    QByteArray method;
    QString path;
};

// The request of `flow` that fails, or that is on its way when the screen goes.
Request failingRequest(Flow flow) {
    switch (flow) {
    case Flow::BoardCardOrders:
    case Flow::WaitingOrders:
        return {"GET", ordersOfClientPath(7)};
    case Flow::BoardCardClient:
        return {"GET", clientPath(7)};
    case Flow::BoardCardCreation:
    case Flow::PickerChoice:
        return {"POST", fromOrderPath(1)};
    case Flow::InvoicePdf:
    case Flow::InvoiceMail:
        return {"GET", invoicePdfPath(41)};
    case Flow::UnpaidInvoices:
        return {"GET", unpaidInvoicesPath(7)};
    case Flow::Login:
        return {"POST", loginPath};
    }
    return {};
}

Invoice unpaidInvoice() {
    Invoice invoice;
    invoice.id = 41;
    invoice.number = QStringLiteral("FA-2025-0041");
    return invoice;
}

// What a test watches of a flow it started: its busy indicator and whether it told the cashier
// that it failed.
struct StartedFlow {
    std::function<bool()> busy;
    std::function<bool()> failureTold;
};

} // namespace

Q_DECLARE_METATYPE(Flow)
Q_DECLARE_METATYPE(Ending)

// Every flow ends with its busy indicator off, whichever way it ends: the progress bar of the
// main window (AppController::loading) for the flows that switch it on, the flow's own
// indicator for the others (the unpaid invoices card, the e-mail dialog, the login screen).
class FlowEndingsTest : public BackOfficeTest {
    Q_OBJECT

    // A registry pointed at the back-office (and at a mail server that is never reached: the
    // PDF is fetched first), logged in, client 7 chosen when `withClient`.
    std::unique_ptr<ControllerRegistry> registryFor(bool withClient) {
        auto registry = std::make_unique<ControllerRegistry>(
            Env(QHash<QString, QString>{{Env::backOfficeUrlKey, backOffice().baseUrl()},
                                        {SmtpSettings::urlKey, QStringLiteral("smtp://127.0.0.1:1")},
                                        {SmtpSettings::fromKey, QStringLiteral("caisse@korvell.test")}}));
        registry->get<TokenController>().setToken(QStringLiteral("jeton"));
        if (withClient)
            registry->get<ClientController>().selectClient(
                Client::fromJson(client(7, QStringLiteral("C7"), QStringLiteral("Boulangerie Martin"))));
        return registry;
    }

    // Answers every request of the flows as the server does when all goes well.
    void scriptSuccess() {
        const Json orders = Json::array({order(1, QStringLiteral("2024-03-10"))});
        backOffice().answer("GET", ordersOfClientPath(7), 200, body(orders));
        backOffice().answer("GET", clientPath(7), 200,
                            body(client(7, QStringLiteral("C7"), QStringLiteral("Boulangerie Martin"))));
        backOffice().answer("POST", fromOrderPath(1), 200, body(pending(60, QStringLiteral("2024-03-10"))));
        backOffice().answer("GET", invoicePdfPath(41), 200, "%PDF-1.4", "application/pdf");
        backOffice().answer("GET", unpaidInvoicesPath(7), 200, "[]");
        backOffice().answer("POST", loginPath, 200, R"({"token": "jeton-42"})");
    }

    // Lets the answers before `request` go, one by one, and holds the answer of `request`; false
    // when it never came.
    bool holdUntil(const Request& request) {
        while (QTest::qWaitFor([this] { return backOffice().heldCount() > 0; })) {
            const RecordedRequest& last = backOffice().lastRequest();
            if (last.method == request.method && last.path == request.path)
                return true;
            backOffice().releaseHeld();
            backOffice().holdAnswers();
        }
        return false;
    }

    // Starts `flow` from `screen`, the way its screen does.
    static StartedFlow start(Flow flow, ControllerRegistry& registry, QWidget* screen) {
        AppController& app = registry.get<AppController>();
        const auto appBusy = [&app] { return app.loading(); };
        const auto told = std::make_shared<bool>(false);
        const auto tell = [told] { *told = true; };
        const auto failureTold = [told] { return *told; };
        // The flows that tell their failures themselves do so on the screen's message bar, or on
        // the bar of a dialog over it: the PDF viewer tells that an error page is not a PDF.
        new SnackBar(screen);
        const auto shownOnScreen = [screen = QPointer<QWidget>(screen)] {
            const QList<SnackBar*> bars = screen ? screen->findChildren<SnackBar*>() : QList<SnackBar*>();
            return std::any_of(bars.begin(), bars.end(), [](const SnackBar* bar) {
                return bar->current() && bar->current()->kind == SnackBar::Kind::Error;
            });
        };
        switch (flow) {
        case Flow::BoardCardOrders:
        case Flow::BoardCardClient:
        case Flow::BoardCardCreation: {
            auto* opening = new BoardCardOpening(registry, screen);
            QObject::connect(opening, &BoardCardOpening::failed, tell);
            const Json orders = Json::array({order(1, QStringLiteral("2024-03-10"))});
            const Client withOneOrder =
                Client::fromJson(client(7, QStringLiteral("C7"), QStringLiteral("Boulangerie Martin"), orders));
            opening->open(BoardCard::adaptForGrid({withOneOrder}).front());
            return {appBusy, failureTold};
        }
        case Flow::PickerChoice: {
            auto* choice = new ChosenEntryFetch(registry, screen);
            WaitingWorkLoader& loader = registry.get<WaitingWorkLoader>();
            choice->start(
                [&loader](QObject* context, const ChosenEntryFetch::Answered& answered,
                          ChosenEntryFetch::Failed failed) {
                    loader.loadFromOrder(context, 1, [answered] { answered(true); }, std::move(failed));
                },
                [](bool) {}, [tell](const AppError&) { tell(); });
            return {appBusy, failureTold};
        }
        case Flow::WaitingOrders:
            registry.get<InvoiceDialogsService>().showWaitingInvoiceDialog(screen);
            return {appBusy, shownOnScreen};
        case Flow::InvoicePdf:
            registry.get<InvoiceDialogsService>().showInvoicePdf(screen, unpaidInvoice());
            return {appBusy, shownOnScreen};
        case Flow::InvoiceMail: {
            const QPointer<InvoiceMailing> mailing = new InvoiceMailing(registry, unpaidInvoice(), screen);
            QObject::connect(mailing, &InvoiceMailing::failed, tell);
            mailing->send(QStringLiteral("compta@boulangerie-martin.fr"));
            return {[mailing, appBusy] { return (mailing && mailing->sending()) || appBusy(); }, failureTold};
        }
        case Flow::UnpaidInvoices: {
            // The card asks when it is built; a client chosen since asks again.
            UnpaidInvoicesQuery& query = registry.get<UnpaidInvoicesQuery>();
            QObject::connect(&query, &UnpaidInvoicesQuery::failed, tell);
            new UnpaidInvoiceCard(registry, screen);
            registry.get<ClientController>().selectClient(
                Client::fromJson(client(7, QStringLiteral("C7"), QStringLiteral("Boulangerie Martin"))));
            const auto waiting = [&query] { return query.state() == UnpaidInvoicesQuery::State::Waiting; };
            return {[waiting, appBusy] { return waiting() || appBusy(); }, failureTold};
        }
        case Flow::Login: {
            LoginController& login = registry.get<LoginController>();
            new LoginPage(registry, screen);
            login.login([tell](const AppError&) { tell(); });
            return {[&login] { return login.loading(); }, failureTold};
        }
        }
        return {};
    }

private Q_SLOTS:
    void theBusyIndicatorGoesOffWhateverTheEnding_data() {
        QTest::addColumn<Flow>("flow");
        QTest::addColumn<Ending>("ending");
        const std::pair<const char*, Flow> flows[] = {
            {"board card, orders", Flow::BoardCardOrders},
            {"board card, client", Flow::BoardCardClient},
            {"board card, pending invoice made", Flow::BoardCardCreation},
            {"picker choice", Flow::PickerChoice},
            {"F4 waiting orders", Flow::WaitingOrders},
            {"invoice PDF", Flow::InvoicePdf},
            {"invoice e-mail", Flow::InvoiceMail},
            {"unpaid invoices", Flow::UnpaidInvoices},
            {"login", Flow::Login},
        };
        const std::pair<const char*, Ending> endings[] = {
            {"server error", Ending::ServerError},
            {"network failure", Ending::NetworkFailure},
            {"screen gone", Ending::ScreenGone},
        };
        for (const auto& [flowName, flow] : flows)
            for (const auto& [endingName, ending] : endings)
                QTest::addRow("%s, %s", flowName, endingName) << flow << ending;
    }

    void theBusyIndicatorGoesOffWhateverTheEnding() {
        QFETCH(Flow, flow);
        QFETCH(Ending, ending);
        const bool needsClient = flow == Flow::WaitingOrders;
        const std::unique_ptr<ControllerRegistry> registry = registryFor(needsClient);
        const Request failing = failingRequest(flow);
        scriptSuccess();
        switch (ending) {
        case Ending::ServerError:
            backOffice().answer(failing.method, failing.path, 500, R"({"detail": "Serveur en panne"})");
            break;
        case Ending::NetworkFailure:
            backOffice().answer(failing.method, failing.path, ScriptedAnswer::cut());
            break;
        case Ending::ScreenGone:
            backOffice().holdAnswers();
            break;
        }
        auto screen = std::make_unique<QWidget>();
        const StartedFlow started = start(flow, *registry, screen.get());
        QVERIFY(started.busy());

        if (ending == Ending::ScreenGone) {
            QVERIFY(holdUntil(failing));
            screen.reset();
            backOffice().releaseHeld();
            QTRY_VERIFY_WITH_TIMEOUT(!started.busy(), 20000);
            // Nothing is told to a screen that is gone.
            QVERIFY(!started.failureTold());
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!started.busy(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(started.failureTold(), 10000);
    }
};

KORVELL_TEST_MAIN(FlowEndingsTest)
#include "tst_flow_endings.moc"
