#pragma once

#include <QDialog>

// "Un Article est obligatoire": a notice with a title only, shown when Enter is pressed in an
// empty article name cell. It takes the focus when it opens; Enter closes it.
class ArticleNeededDialog final : public QDialog {
    Q_OBJECT
public:
    static inline const QString titleText = QStringLiteral("Un Article est obligatoire");

    explicit ArticleNeededDialog(QWidget* screen);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
