#pragma once

#include "core/focus_handle.h"

#include <QWidget>

#include <functional>
#include <memory>

class AppController;
class BarcodeKeyboardListener;
class ControllerRegistry;
class DialogController;
class MyMenuBar;
class QDate;
class QKeyEvent;
class QLabel;
class QProgressBar;

// The invoice commands of the function keys, provided by the invoice entry. A command left
// empty does nothing, the key is consumed all the same.
struct InvoiceCommands {
    // F4: the client's waiting orders and pending invoices.
    std::function<void()> showWaitingInvoiceDialog;
    // F6: the invoice comment.
    std::function<void()> showInvoiceCommentDialog;
    // F9 (false): save as a pending invoice; F12 (true): save, then the payment choice.
    std::function<void(bool showPayment)> updateInvoicePendingAndShowPayment;
};

// The main window's frame around a body: the menu bar, the header (register and employee,
// logo, week and date), the body, and a progress bar over the top edge while
// AppController.loading is on. It owns the window-wide function keys.
class CustomScaffold final : public QWidget {
    Q_OBJECT
public:
    CustomScaffold(ControllerRegistry& registry, DialogController& dialogs, QWidget* body, QWidget* parent = nullptr);
    ~CustomScaffold() override;

    // The action of a function key of the frame; empty for a key the frame leaves alone.
    std::function<void()> actionForKey(int key);
    // The window-wide rule: only key-downs count; Escape, Delete, F2, F3, F7, F8, F10 and F11
    // are consumed; the keys of actionForKey run their action and are consumed.
    KeyResult handleWindowKey(const QKeyEvent& event);

    void setInvoiceCommands(InvoiceCommands commands) { m_invoiceCommands = std::move(commands); }

    MyMenuBar* menuBar() const { return m_menuBar; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* weekAndDateLabel() const { return m_weekAndDate; }
    QProgressBar* progressBar() const { return m_progressBar; }
    BarcodeKeyboardListener& barcodeListener() const { return *m_barcodeListener; }

    static QString headerTitle(const AppController& app);
    static QString weekAndDate(const QDate& today);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class OutsideFocusKeys;

    QWidget* _header(AppController& app);
    void _followLoading();
    void _installWindowKeys();
    // F1: a new invoice, once the cashier agreed to drop the lines entered (at once when none).
    void _resetInvoiceOnceConfirmed();
    // Every code the barcode scanner completes within the frame lands here.
    void _handleScannerCode(const QString& code);

    // F4: the waiting orders; F6: the comment dialog; F9 and F12: the pending invoice save.
    InvoiceCommands _invoiceEntryCommands();

    ControllerRegistry& m_registry;
    DialogController& m_dialogs;
    AppController& m_app;
    InvoiceCommands m_invoiceCommands;
    BarcodeKeyboardListener* m_barcodeListener = nullptr;
    MyMenuBar* m_menuBar = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_weekAndDate = nullptr;
    QProgressBar* m_progressBar = nullptr;
    std::unique_ptr<FocusHandle> m_keyListener;
};
