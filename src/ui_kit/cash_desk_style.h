#pragma once

#include <QProxyStyle>

#include <memory>

class BusyBars;
class QStyleOptionButton;

// The program's look, drawn by a style over Fusion rather than by a style sheet: red push buttons
// with an orange focus frame, framed inputs that turn red with the focus, white cards, thin
// translucent scroll bars, the red menu bar's entries, flat progress bars. Widgets that need a
// look of their own ask for it with Theme::setLook.
//
// A style sheet on the application made Qt keep, for every widget of the program, the rules it
// matched and a palette and font of its own: about a megabyte for the invoice screen, whose
// grid alone has dozens of inputs. This style keeps nothing per widget but the progress bars
// it animates while they show a wait.
class CashDeskStyle final : public QProxyStyle {
    Q_OBJECT
public:
    CashDeskStyle();
    ~CashDeskStyle() override;

    void polish(QWidget* widget) override;
    using QProxyStyle::polish;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget) const override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;

private:
    void drawPushButton(const QStyleOptionButton& option, QPainter& painter, const QWidget* widget) const;
    void drawLineEditPanel(const QStyleOption& option, QPainter& painter, const QWidget* widget) const;
    void drawFrame(const QStyleOption& option, QPainter& painter, const QWidget& widget) const;
    void drawScrollBar(const QStyleOptionComplex& option, QPainter& painter, const QWidget* widget) const;
    void drawToolButton(const QStyleOptionComplex& option, QPainter& painter, const QWidget& widget) const;

    // Drawing a busy bar starts its animation: the one state the style keeps.
    std::unique_ptr<BusyBars> m_busyBars;
};
