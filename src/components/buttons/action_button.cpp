#include "components/buttons/action_button.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>

namespace {

// Elevation 5: a soft shadow a few pixels under the button.
constexpr qreal shadowBlur = 10;
constexpr qreal shadowOffset = 3;

} // namespace

ActionButton::ActionButton(const QString& label, std::function<void()> action, const QColor& color, int key,
                           QWidget* parent)
    : QPushButton(label, parent), m_key(key) {
    setStyleSheet(QStringLiteral("ActionButton { background: %1; color: white; border: none; border-radius: 4px;"
                                 " padding: 8px 14px; }"
                                 "ActionButton:pressed { background: %2; }")
                      .arg(color.name(), color.darker(120).name()));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(shadowBlur);
    shadow->setOffset(0, shadowOffset);
    shadow->setColor(QColor(0, 0, 0, 90));
    setGraphicsEffect(shadow);
    // A click leaves the focus where the cashier was typing; Tab still reaches the button.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

void ActionButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == m_key) {
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}
