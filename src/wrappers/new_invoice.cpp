#include "wrappers/new_invoice.h"

#include "components/cards/client_search_card.h"
#include "components/cards/price_card.h"
#include "components/cards/unpaid_invoice_card.h"
#include "components/tables/main_table.h"
#include "gui/screen_controllers/dialog_controller.h"
#include "controllers/focus_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "wrappers/action_list.h"
#include "wrappers/client_side.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shares of the width: the grid column and the side column.
constexpr int gridColumnShare = 4;
constexpr int sideColumnShare = 1;
// The side column's totals need this much even on the smallest screen.
constexpr int sideColumnMinimumWidth = 250;

} // namespace

NewInvoice::NewInvoice(ControllerRegistry& registry, DialogController& dialogs,
                       std::function<void(int key)> runFrameKey, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("newInvoice"));
    m_clientSearchCard = new ClientSearchCard(
        registry, [&dialogs](const QString& query, ClientField origin) { dialogs.showClientDialog(query, origin); },
        this);
    m_mainTable = new MainTable(registry, this);
    m_clientSide = new ClientSide(registry, this);
    m_clientSide->unpaidInvoicesPlace()->addWidget(new UnpaidInvoiceCard(registry));
    m_clientSide->priceCardPlace()->addWidget(new PriceCard(registry.get<TableController>()));

    auto* gridColumn = new QVBoxLayout;
    gridColumn->setSpacing(10);
    gridColumn->addWidget(m_clientSearchCard);
    gridColumn->addWidget(m_mainTable, 1);
    gridColumn->addWidget(new ActionList(std::move(runFrameKey), this));

    auto* layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignTop);
    layout->addLayout(gridColumn, gridColumnShare);
    layout->addWidget(m_clientSide, sideColumnShare);

    registry.get<FocusController>().clientCodeFocus().requestFocus();
}

void NewInvoice::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The shares alone give way to the grid column's minimum width on a narrow window, and the
    // side column's totals would be cut: it keeps its share whatever the width.
    m_clientSide->setMinimumWidth(
        std::max(sideColumnMinimumWidth, width() * sideColumnShare / (gridColumnShare + sideColumnShare)));
}
