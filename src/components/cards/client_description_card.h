#pragma once

#include <QFrame>

#include <array>

class ControllerRegistry;
class QLabel;

// The chosen client's details in the side column, six label and value rows; a value is "-"
// when no client is chosen or the client has none.
class ClientDescriptionCard final : public QFrame {
    Q_OBJECT
public:
    enum Row { Siret, Email, Address, Phone, AllowedCredit, RebateCode, RowCount };

    explicit ClientDescriptionCard(ControllerRegistry& registry, QWidget* parent = nullptr);

    QLabel* value(Row row) const { return m_values[row]; }

private:
    void showClient();

    ControllerRegistry& m_registry;
    std::array<QLabel*, RowCount> m_values{};
};
