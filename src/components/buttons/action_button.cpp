#include "components/buttons/action_button.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

// Elevation: a soft shadow a few pixels under the button, painted in a margin left around the
// button's body. A blur effect would render the button off screen and blur it again at every
// repaint, and keep its images for the life of the window.
constexpr int shadowDepth = 4;
constexpr int shadowSide = 2;
constexpr qreal buttonCornerRadius = 4;
// Layers from the widest and faintest to the closest; they add up under the button.
constexpr int shadowLayers[] = {14, 22, 34};
// Between the body's edge and the label.
constexpr QSize buttonPadding(14, 8);

} // namespace

ActionButton::ActionButton(const QString& label, std::function<void()> action, const QColor& color, int key,
                           QWidget* parent)
    : QPushButton(label, parent), m_color(color), m_key(key) {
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

QSize ActionButton::sizeHint() const {
    return fontMetrics().size(Qt::TextShowMnemonic, text()) + 2 * buttonPadding + QSize(2 * shadowSide, shadowDepth);
}

QSize ActionButton::minimumSizeHint() const { return sizeHint(); }

void ActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF body = QRectF(rect()).adjusted(shadowSide, 0, -shadowSide, -shadowDepth);
    const int layerCount = int(std::size(shadowLayers));
    for (int layer = 0; layer < layerCount; ++layer) {
        // The widest layer reaches the widget's edges; each next one is a pixel closer.
        const qreal spread = shadowSide * qreal(layerCount - layer) / layerCount;
        const qreal drop = shadowDepth * qreal(layerCount - layer) / layerCount;
        painter.setBrush(QColor(0, 0, 0, shadowLayers[layer]));
        painter.drawRoundedRect(body.adjusted(-spread, drop, spread, drop), buttonCornerRadius + spread, buttonCornerRadius + spread);
    }
    painter.setBrush(isDown() ? m_color.darker(120) : m_color);
    painter.drawRoundedRect(body, buttonCornerRadius, buttonCornerRadius);
    painter.setPen(Qt::white);
    painter.drawText(body, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}
