#pragma once

#include "core/observable.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class ArticleLine;
class ArticleSearch;
class ClientSearch;
class ControllerRegistry;
struct Client;
struct Cost;
enum class EndOfDayDocument;

// Opens the application's dialogs over the main window. One lives around each root screen (the
// window creates it with its own place in the screen tree as the first screen context) and is
// handed to the screens that open dialogs. It never notifies.
class DialogController : public Observable {
    Q_OBJECT
public:
    DialogController(ControllerRegistry& registry, QWidget* screenContext, QObject* parent = nullptr);

    // The screen the next dialog opens over; the main window once a dialog has been opened.
    QWidget* screenContext() const { return m_screenContext; }
    ControllerRegistry& registry() const { return m_registry; }

    // Menu operations: each opens its dialog modally over the main window and returns at once.
    void showCashRegisterStatusDialog();
    void showCostsDialog();
    // The cost catalogue picker for a row of the costs dialog, over that dialog's screen.
    void showCostsQueryDialog(QWidget* screen, Cost& cost);
    void showSalesJournalDialog();
    void showPaymentJournalDialog();
    void showDailyCreditDialog();
    void showCreditDialog();
    void showBankPaymentDepositDialog();
    void showBankPaymentTicketsDialog();
    void showCashDeposit();
    void showCashDepositTicketDialog();
    void showEditCashRegisterSheetDialog();

    // Client search of the client panel (the work is ClientSearch's, services/client_search.h):
    // `origin` is "clientCodeInput" or "clientNameInput", the field the search came from. Its
    // picker opens by the search rule below.
    void showClientDialog(const QString& query, const QString& origin);
    // Makes `client` the client of a new invoice.
    void _handleClientChosen(const Client& client);
    // The client search of this controller, made on first use.
    ClientSearch& clientSearch();

    // Article search of the invoice grid (the work is ArticleSearch's, services/article_search.h):
    // `query` is the text of the line's code or name cell. Its picker opens by the search rule
    // below.
    void showArticleDialog(const QString& query, const std::shared_ptr<ArticleLine>& line);
    // "Un Article est obligatoire", over the screen context; Enter closes it.
    void showArticleNeededDialog();
    // Where typing goes on after an article was chosen for `line`.
    void _handleArticleChosen(ArticleLine& line);
    // The article search of this controller, made on first use.
    ArticleSearch& articleSearch();
    // The dialog controller of the root screen that holds `screen` (found going up from it);
    // null outside one.
    static DialogController* of(const QWidget* screen);

private:
    // Menu rule: the screen context becomes the main window's handle (the menu exists only
    // inside the main window, so it is there), and the dialog opens over it.
    QWidget* _openOverMainWindow();
    // Search rule (client and article lists): moves to the main window when it exists, and
    // otherwise keeps the screen context it had.
    QWidget* _screenForSearch();

    void _showEndOfDayDialog(EndOfDayDocument document);

    ControllerRegistry& m_registry;
    QPointer<QWidget> m_screenContext;
};
