#pragma once

#include "core/observable.h"
#include "ui_kit/page_stack.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class ArticleLine;
class ControllerRegistry;
struct Cost;
enum class ClientField;
enum class EndOfDayDocument;

// Opens the application's dialogs and starts the client and article searches (ClientLookup,
// ArticleLookup), whose messages and pickers it shows through ClientSearch and ArticleSearch.
// The registry holds the one instance; the window hands it its place in the screen tree, and the
// main window hands it its own handle while it exists, so that nobody has to look for the screen
// a dialog opens over. It never notifies.
class DialogController final : public Observable {
    Q_OBJECT
public:
    explicit DialogController(ControllerRegistry& registry);
    ~DialogController() override;

    // The screen the next dialog opens over; the main window once a dialog has been opened.
    QWidget* screenContext() const { return m_screenContext; }
    // The window's place in the screen tree: the first screen context.
    void setScreenContext(QWidget* screen) { m_screenContext = screen; }
    // The main window's handle, over which its dialogs open; null until the main window exists.
    QWidget* mainWindow() const { return m_mainWindow; }
    void setMainWindow(QWidget* mainWindow) { m_mainWindow = mainWindow; }
    // The stack of full screens over the main window's frame; null until the main window exists.
    PageStack* pageStack() const { return m_pageStack; }
    void setPageStack(PageStack* pages) { m_pageStack = pages; }

    // Menu operations: each opens its dialog modally over the main window and returns at once.
    void showCashRegisterStatusDialog();
    void showCostsDialog();
    // The cost catalogue picker for a row of the costs dialog, over that dialog's screen and
    // sized on the main window.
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

    // Client search of the client panel: `origin` is the field the search came from. Its
    // picker opens by the search rule below.
    void showClientDialog(const QString& query, ClientField origin);

    // Article search of the invoice grid: `query` is the text of the line's code or name cell.
    // Its picker opens by the search rule below.
    void showArticleDialog(const QString& query, const std::shared_ptr<ArticleLine>& line);
    // "Un Article est obligatoire", over the screen context; Enter closes it.
    void showArticleNeededDialog();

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
    QPointer<QWidget> m_mainWindow;
    QPointer<PageStack> m_pageStack;
};
