#include "pages/home_page.h"

#include "controllers/app_controller.h"
#include "controllers/custom_tab_controller.h"
#include "core/controller_registry.h"
#include "services/vat_service.h"
#include "wrappers/custom_scaffold.h"
#include "wrappers/new_invoice.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QWidget* placeholderTab(const QString& title, const QString& objectName) {
    auto* label = new QLabel(title);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

HomePage::HomePage(ControllerRegistry& registry, DialogController& dialogs, QWidget* parent)
    : QWidget(parent), m_registry(registry), m_dialogs(dialogs) {
    setObjectName(QStringLiteral("homePage"));
    // Dialogs opened from anywhere in the main window are opened over this stable handle.
    registry.get<AppController>().setHomeContext(this);
    auto& tabs = registry.get<CustomTabController>();
    tabs.setTabController(this);
    VatService::populateVats(this);

    QStackedWidget* switcher = tabs.tabController();
    switcher->addWidget(createInvoiceEntryTab());
    switcher->addWidget(createOrdersTab());

    m_scaffold = new CustomScaffold(registry, dialogs, switcher, this);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(m_scaffold);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
}

void HomePage::pushPage(QWidget* page) {
    m_pages->addWidget(page);
    m_pages->setCurrentWidget(page);
}

void HomePage::popPage(QWidget* page) {
    m_pages->removeWidget(page);
    m_pages->setCurrentWidget(m_scaffold);
    // Its own key handler may be on the call stack.
    page->hide();
    page->deleteLater();
}

QWidget* HomePage::currentPage() const { return m_pages->currentWidget(); }

QWidget* HomePage::createInvoiceEntryTab() { return new NewInvoice(m_registry, m_dialogs); }

QWidget* HomePage::createOrdersTab() {
    return placeholderTab(QStringLiteral("Commandes en attentes"), QStringLiteral("ordersTab"));
}
