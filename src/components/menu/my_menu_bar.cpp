/*
 * Builds the main window's bar from two lists of entries, documents first and tabs after, and
 * builds it again when the tab controller reports a change. Each build puts fresh buttons in a new
 * container widget and keeps the entries in m_shown. MenuBarKeys uses one index for both
 * entryButtons() and entries(), so the two must stay in the same order.
 */
#include "components/menu/my_menu_bar.h"

#include "components/menu/menu_bar_keys.h"
#include "components/menu/menu_entry_builder.h"
#include "controllers/custom_tab_controller.h"
#include "gui/screen_controllers/dialog_controller.h"
#include "core/controller_registry.h"
#include "ui_kit/theme.h"

#include <QHBoxLayout>
#include <QToolButton>

// MenuBarKeys receives the bar before it has any buttons, which works because its constructor just
// stores the reference. The bar is its QObject parent and deletes it.
MyMenuBar::MyMenuBar(ControllerRegistry& registry, DialogController& dialogs, QWidget* parent)
    : QFrame(parent), m_tabs(registry.get<CustomTabController>()), m_dialogs(dialogs), m_keys(new MenuBarKeys(*this)) {
    setObjectName(QStringLiteral("myMenuBar"));
    Theme::setBackground(*this, Theme::primary());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // _build adds the container to layout(), so the layout has to be in place first.
    _build();
    connect(&m_tabs, &Observable::changed, this, &MyMenuBar::_build);
}

std::vector<MenuEntry> MyMenuBar::_getMenus() {
    DialogController* dialogs = &m_dialogs;
    // Turns a DialogController member function into a callback. The inner lambda copies both
    // pointers, so the callback can outlive this call, but not the dialog controller.
    const auto open = [dialogs](void (DialogController::*operation)()) {
        return [dialogs, operation] { (dialogs->*operation)(); };
    };
    // Letters must differ across the menus and the navigations: MenuBarKeys takes the first entry
    // that matches, so a second one with the same letter would not be reached.
    return {
        MenuEntry::item(QStringLiteral("Fichier")).withKey(QLatin1Char('F')),
        MenuEntry::submenu(
            QStringLiteral("Etapes de fin de journée"),
            {
                MenuEntry::item(QStringLiteral("Frais de caisse du jour"), open(&DialogController::showCostsDialog)),
                MenuEntry::item(QStringLiteral("Journal des ventes"), open(&DialogController::showSalesJournalDialog)),
                MenuEntry::item(QStringLiteral("Journal des règlements"),
                                open(&DialogController::showPaymentJournalDialog)),
                MenuEntry::item(QStringLiteral("Etat des crédits jour"), open(&DialogController::showDailyCreditDialog)),
                MenuEntry::item(QStringLiteral("Remise en banque des règlements"),
                                open(&DialogController::showBankPaymentDepositDialog)),
                MenuEntry::item(QStringLiteral("Bordereau de remise en banque"),
                                open(&DialogController::showBankPaymentTicketsDialog)),
                MenuEntry::item(QStringLiteral("Saisie de la feuille de caisse"),
                                open(&DialogController::showEditCashRegisterSheetDialog)),
                MenuEntry::item(QStringLiteral("Edition de la feuille de caisse")),
                MenuEntry::item(QStringLiteral("Remise des espèces"), open(&DialogController::showCashDeposit)),
                MenuEntry::item(QStringLiteral("Bordereau de remise des espèces"),
                                open(&DialogController::showCashDepositTicketDialog)),
                MenuEntry::item(QStringLiteral("Etat des crédits"), open(&DialogController::showCreditDialog)),
            })
            .withKey(QLatin1Char('E')),
        MenuEntry::item(QStringLiteral("Statut Caisse"), open(&DialogController::showCashRegisterStatusDialog))
            .withKey(QLatin1Char('S')),
    };
}

std::vector<MenuEntry> MyMenuBar::_getNavigations() {
    CustomTabController* tabs = &m_tabs;
    // With no current tab the optional is empty and equals neither tab number, so neither entry is
    // selected.
    const std::optional<int> current = m_tabs.currentTab();
    return {
        // "S" is taken by "Statut Caisse": the invoice entry goes by the "A" of "sAisie".
        MenuEntry::item(QStringLiteral("Saisie de facture"), [tabs] { tabs->navigateToInvoice(); },
                        current == CustomTabController::invoiceTab)
            .withKey(QLatin1Char('A')),
        MenuEntry::item(QStringLiteral("Commandes en attentes"), [tabs] { tabs->navigateToOrders(); },
                        current == CustomTabController::ordersTab)
            .withKey(QLatin1Char('C')),
    };
}

void MyMenuBar::_build() {
    // The entries being replaced may be running the click that changed the tab: they leave
    // once control is back in the event loop.
    if (m_entries) {
        // Deletion waits for the event loop, so the old buttons are hidden now to keep them from
        // showing beside the new ones.
        m_entries->hide();
        m_entries->deleteLater();
        layout()->removeWidget(m_entries);
    }
    m_entries = new QWidget(this);
    auto* row = new QHBoxLayout(m_entries);
    row->setContentsMargins(4, 2, 4, 2);
    std::vector<MenuEntry> menus = _getMenus();
    std::vector<MenuEntry> navigations = _getNavigations();
    MenuEntryBuilder::build(menus, *row, *m_entries);
    // The stretch takes the free width and pushes the tabs to the right edge.
    row->addStretch();
    MenuEntryBuilder::build(navigations, *row, *m_entries);
    // The moves come after both builds, which still read the lists. Menus go first and navigations
    // are appended, matching the buttons from left to right.
    m_shown = std::move(menus);
    std::move(navigations.begin(), navigations.end(), std::back_inserter(m_shown));
    layout()->addWidget(m_entries);
}

QList<QToolButton*> MyMenuBar::entryButtons() const {
    // Children are listed in the order they were created, which is the layout order here. Raising
    // or lowering a button would change it and break the index shared with entries().
    return m_entries->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// The label must match exactly; the first match is returned, or null when there is none.
QToolButton* MyMenuBar::entryButton(const QString& label) const {
    for (QToolButton* button : entryButtons())
        if (button->text() == label)
            return button;
    return nullptr;
}
