#include "pages/home_page.h"

#include "controllers/custom_tab_controller.h"
#include "core/controller_registry.h"
#include "gui/screen_controllers/dialog_controller.h"
#include "controllers/vat_controller.h"
#include "gui/screen_services/invoice_pending_service.h"
#include "gui/screen_services/payment_dialogs_service.h"
#include "ui_kit/page_stack.h"
#include "wrappers/custom_scaffold.h"
#include "wrappers/new_invoice.h"
#include "wrappers/orders.h"

#include <QStackedWidget>
#include <QVBoxLayout>

HomePage::HomePage(ControllerRegistry& registry, DialogController& dialogs, QWidget* parent)
    : QWidget(parent), m_registry(registry), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("homePage"));
    // Dialogs opened from anywhere in the main window are opened over this stable handle.
    dialogs.setMainWindow(this);
    registry.get<VatController>().populateVats(this);

    auto& tabs = registry.get<CustomTabController>();
    tabs.showTabs();
    m_tabSwitcher = new QStackedWidget(this);
    m_tabSwitcher->setObjectName(QStringLiteral("tabController"));
    m_tabSwitcher->addWidget(createInvoiceEntryTab());
    connect(&tabs, &Observable::changed, m_tabSwitcher,
            [this, &tabs] { showTab(tabs.currentTab().value_or(CustomTabController::invoiceTab)); });
    // F12 (and its button) saves, then offers the payment choice for the saved pending invoice.
    registry.get<InvoicePendingService>().setPaymentChoice([&registry](QWidget* context, const InvoicePending& pending) {
        PaymentDialogsService(registry).showPaymentInvoiceDialog(context, DocumentToPay{.invoice = {}, .pending = pending});
    });

    m_scaffold = new CustomScaffold(registry, dialogs, m_tabSwitcher, this);
    m_pages = new PageStack(*m_scaffold, this);
    dialogs.setPageStack(m_pages);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
}

QWidget* HomePage::currentPage() const { return m_pages->currentWidget(); }

void HomePage::showTab(int tab) {
    // The orders board is built the first time it is asked for: many days it never is, and its
    // widgets would weigh on the invoice entry's memory all day.
    if (tab == CustomTabController::ordersTab && m_tabSwitcher->count() == CustomTabController::ordersTab)
        m_tabSwitcher->addWidget(createOrdersTab());
    m_tabSwitcher->setCurrentIndex(tab);
}

QWidget* HomePage::createInvoiceEntryTab() {
    // The frame is made once the tab is, before any button can be pressed.
    return new NewInvoice(m_registry, m_dialogs, [this](int key) {
        if (const std::function<void()> action = m_scaffold->actionForKey(key))
            action();
    });
}

QWidget* HomePage::createOrdersTab() { return new Orders(m_registry); }
