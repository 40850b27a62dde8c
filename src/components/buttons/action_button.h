#pragma once

#include <QColor>
#include <QPushButton>

#include <functional>

// A raised button of the invoice action bar: white label on its colour, running its action when
// pressed. While it has the focus its key (F4 for the action bar) is consumed there and does
// nothing; every other key goes on.
class ActionButton final : public QPushButton {
    Q_OBJECT
public:
    ActionButton(const QString& label, std::function<void()> action, const QColor& color, int key = Qt::Key_F4,
                 QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The body in its colour (darker while pressed), its white label and the shadow under it.
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    int m_key;
};
