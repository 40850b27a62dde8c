#pragma once

#include "models/invoice.h"

#include <QColor>
#include <QFrame>

#include <vector>

class ControllerRegistry;
class QGraphicsOpacityEffect;
class QVBoxLayout;
class UnpaidInvoicesQuery;

// The chosen client's unpaid invoices in the side column. Each time the client panel is drawn
// again (a client chosen, a new invoice) the server is asked afresh; only the latest answer is
// shown. While it waits: a progress indicator. Then: nothing when the query failed (the error
// goes to the message bar), a grey half-transparent "Aucune facture non réglée", one invoice in
// full, or the counts of waiting and past-due invoices with "Voir le détail"; under them, the
// client's balance as "Total à régler :". Any past-due invoice turns the card red.
class UnpaidInvoiceCard final : public QFrame {
    Q_OBJECT
public:
    static inline const QString noInvoiceText = QStringLiteral("Aucune facture non réglée");
    static inline const QString waitingSuffix = QStringLiteral(" factures en attente de règlement");
    static inline const QString pastDueSuffix = QStringLiteral(" factures non réglées");
    static inline const QString detailText = QStringLiteral("Voir le détail");
    static inline const QString totalLabelText = QStringLiteral("Total à régler :");

    enum class Shape { Hidden, Loading, Empty, Single, Several };

    explicit UnpaidInvoiceCard(ControllerRegistry& registry, QWidget* parent = nullptr);

    Shape shape() const { return m_shape; }
    bool pastDue() const { return m_pastDue; }
    const std::vector<Invoice>& invoices() const { return m_invoices; }
    // What the card shows now (null while hidden).
    QWidget* content() const { return m_content; }

    // Light red with a red outline when an invoice is past due, grey otherwise.
    static inline const QColor pastDueBackground = QColor(0xFF, 0xCD, 0xD2);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _query();
    void _showInvoices(std::vector<Invoice> invoices);
    void _showContent(Shape shape, QWidget* content);
    QWidget* _single(const Invoice& invoice);
    QWidget* _several();

    ControllerRegistry& m_registry;
    UnpaidInvoicesQuery* m_query;
    QVBoxLayout* m_layout;
    QGraphicsOpacityEffect* m_fade;
    QWidget* m_content = nullptr;
    Shape m_shape = Shape::Hidden;
    bool m_pastDue = false;
    std::vector<Invoice> m_invoices;
};
