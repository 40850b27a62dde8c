#pragma once

#include <QDialog>

class QPushButton;

// Offers the newer version: "Later" closes it (rejected), "Update Now" closes it accepted,
// and whoever opened it starts the update.
class UpdateDialog final : public QDialog {
    Q_OBJECT
public:
    static inline const QString titleText = QStringLiteral("Update available");
    static inline const QString messageText = QStringLiteral("A new version of the app is available.");

    UpdateDialog(const QString& latestVersionText, QWidget* parent);

    QPushButton* laterButton() const { return m_later; }

private:
    QPushButton* m_later = nullptr;
};
