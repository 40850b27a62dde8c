/*
 * Takes over the measuring and drawing of a chosen set of controls and hands the rest to Fusion
 * through QProxyStyle. What a widget gets mostly depends on its Theme look. The inset helpers tie
 * the two sides together: sizeFromContents grows a content by them, and the rectangle and drawing
 * methods take the same margins off again, so they must be changed in the helpers and not in one
 * caller. The public draw overrides pick the cases drawn here and pass them to one private method
 * per kind of widget. Drawing a busy progress bar also starts its animation in m_busyBars.
 */
#include "ui_kit/cash_desk_style.h"

#include "ui_kit/busy_bars.h"
#include "ui_kit/theme.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QStyleOption>

using Theme::Look;

namespace {

const QColor inputBorder(0x9E, 0x9E, 0x9E);
const QColor cardBorder(0xE0, 0xE0, 0xE0);
const QColor cardBottom(0xC8, 0xC8, 0xC8);
const QColor disabledButton(0xBD, 0xBD, 0xBD);
const QColor progressGroove(0xFF, 0xE0, 0xB2);
const QColor scrollHandle(0, 0, 0, 90);
const QColor chipBorder(0xD0, 0xD0, 0xD0);

// Serves both as part of the button insets and as the pen width in drawPushButton, so the padding
// begins where the painted border ends.
constexpr int buttonBorder = 2;
constexpr int inputBorderWidth = 1;
constexpr int scrollBarWidth = 10;
constexpr int scrollHandleMinimum = 24;
constexpr char16_t passwordCharacter = u'\u2022';

// From a push button's edge to its label: the border, then the padding. A button is its label
// grown by these, and its label is drawn within them.
QMargins buttonInsets(Look look) {
    const QMargins border(buttonBorder, buttonBorder, buttonBorder, buttonBorder);
    switch (look) {
    case Look::TextButton:
        return border + QMargins(12, 6, 12, 6);
    case Look::LargeButton:
        return border + QMargins(20, 20, 20, 20);
    default:
        // Any look without a case of its own lands here: a label of 60 by 16 makes a button of 60
        // + 2 * 26 = 112 by 16 + 2 * 10 = 36.
        return border + QMargins(24, 8, 24, 8);
    }
}

// From an input's edge to its text: its frame (only a line under an underlined input), then
// the padding.
QMargins inputInsets(Look look) {
    const QMargins padding = look == Look::GridInput ? QMargins(3, 4, 3, 4) : QMargins(8, 6, 8, 6);
    if (look == Look::UnderlinedInput)
        return padding + QMargins(0, 0, 0, inputBorderWidth);
    // An ordinary input gets 9 pixels at the sides and 7 above and below. The focused frame is 2
    // pixels wide but grows inwards, into the padding, so the text does not move when the focus
    // comes.
    return padding + QMargins(inputBorderWidth, inputBorderWidth, inputBorderWidth, inputBorderWidth);
}

// From a tool button's edge to its label: the chip's outline and padding, or the menu bar
// entry's padding.
QMargins toolButtonInsets(Look look) { return look == Look::Chip ? QMargins(13, 5, 13, 5) : QMargins(15, 7, 15, 7); }

// Added to the height of a menu's entries: room above and below their text.
constexpr int menuItemExtraHeight = 4;

// The inputs drawn by this style: the program's own line edits, not the editors inside Qt's
// spin boxes and combo boxes, which Fusion frames as part of their box.
bool isOwnLineEdit(const QWidget* widget) {
    // qobject_cast gives null for a null widget, so parentWidget() below is reached only with a
    // real line edit. One without a parent counts as the program's own.
    if (!qobject_cast<const QLineEdit*>(widget))
        return false;
    const QWidget* parent = widget->parentWidget();
    return !qobject_cast<const QAbstractSpinBox*>(parent) && !qobject_cast<const QComboBox*>(parent);
}

// Tool buttons with these looks get their size, hover repaint and drawing from this style; the
// others stay with Fusion.
bool isStyledToolButton(Look look) { return look == Look::MenuBarEntry || look == Look::Chip; }

// Null margins also mean "not drawn here": polish, subElementRect and drawControl test for them. A
// new framed look needs margins here as well as its drawing in drawFrame, or Fusion draws it.
QMargins frameMargins(Look look) {
    switch (look) {
    case Look::Card:
        return {1, 1, 1, 3};
    case Look::TableCell:
        // A line on the right and at the bottom, a small margin on either side of the content.
        return {5, 0, 6, 1};
    default:
        return {};
    }
}

} // namespace

CashDeskStyle::CashDeskStyle() : QProxyStyle(QStringLiteral("Fusion")), m_busyBars(std::make_unique<BusyBars>()) {}

// Defined here because unique_ptr needs the complete BusyBars to delete it, and the header only
// declares the class.
CashDeskStyle::~CashDeskStyle() = default;

void CashDeskStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // Both steps below go by the look the widget has at this moment; a look given later has an
    // effect here only when the widget is polished again.
    const Look look = Theme::lookOf(widget);
    if (auto* frame = qobject_cast<QFrame*>(widget); frame && !frameMargins(look).isNull()) {
        // The frame measured its border when it was made, before it was given its look; setting
        // its frame style again measures it anew.
        frame->setFrameStyle(frame->frameStyle());
    }
    // With this attribute Qt repaints the widget when the pointer enters or leaves it;
    // drawToolButton picks its hover colours during such repaints.
    if (isStyledToolButton(look))
        widget->setAttribute(Qt::WA_Hover);
}

int CashDeskStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    case PM_ScrollBarExtent:
        return scrollBarWidth;
    case PM_ScrollBarSliderMin:
        return scrollHandleMinimum;
    // drawToolButton paints a background and a label but no menu arrow, so no width is set aside
    // for one.
    case PM_MenuButtonIndicator:
        if (isStyledToolButton(Theme::lookOf(widget)))
            return 0;
        break;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int CashDeskStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const {
    // Every platform masks passwords its own way; the cash desk always shows the same dot.
    if (hint == SH_LineEdit_PasswordCharacter)
        return passwordCharacter;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize CashDeskStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                      const QWidget* widget) const {
    // The push button, own input and styled tool button cases return without asking the base, so
    // the insets alone decide how much larger than its content the widget is.
    const Look look = Theme::lookOf(widget);
    switch (type) {
    case CT_PushButton:
        return contentsSize.grownBy(buttonInsets(look));
    case CT_LineEdit:
        if (!isOwnLineEdit(widget))
            break;
        return contentsSize.grownBy(inputInsets(look));
    case CT_MenuItem:
        // Fusion still draws the menu entries, so its own size is kept and only the height is
        // raised.
        return QProxyStyle::sizeFromContents(type, option, contentsSize, widget) + QSize(0, menuItemExtraHeight);
    case CT_ToolButton:
        if (isStyledToolButton(look))
            return contentsSize.grownBy(toolButtonInsets(look));
        break;
    default:
        break;
    }
    return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
}

QRect CashDeskStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
    const Look look = Theme::lookOf(widget);
    switch (element) {
    case SE_LineEditContents:
        if (!isOwnLineEdit(widget))
            break;
        // Takes off what sizeFromContents added: an ordinary input of 100 by 30 leaves 82 by 16
        // for its text.
        return option->rect.marginsRemoved(inputInsets(look));
    case SE_ShapedFrameContents:
        // QFrame takes its frame width and contents from this rectangle, which keeps a child
        // layout off the painted lines: a card of 200 by 100 leaves 198 by 96.
        if (const QMargins margins = frameMargins(look); !margins.isNull())
            return option->rect.marginsRemoved(margins);
        break;
    case SE_PushButtonContents:
        return option->rect.marginsRemoved(buttonInsets(look));
    default:
        break;
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

QRect CashDeskStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                    SubControl subControl, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    // No arrows: the handle runs along the whole bar.
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? bar->rect.width() : bar->rect.height();
    // Computed in 64 bits, as the distance between two int limits can exceed an int.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    // The handle is to the bar as the page is to the whole content, range plus page. On a bar of
    // 200 pixels with a range of 0 to 300 and a page of 100 it is 200 * 100 / 400 = 50 long; with
    // nothing to scroll it fills the bar.
    int handleLength = range > 0 ? int(qint64(length) * bar->pageStep / (range + bar->pageStep)) : length;
    // The lower bound is itself capped by the length, because std::clamp requires its bounds in
    // order; a bar shorter than 24 pixels gets a handle as long as the bar.
    handleLength = std::clamp(handleLength, std::min(scrollHandleMinimum, length), length);
    // The handle travels over what its own length leaves free: in the example above, position 150
    // of 300 is half of the 150 free pixels, so it starts at 75.
    const int handleStart =
        sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handleLength, bar->upsideDown);
    // Turns a stretch along the bar into a rectangle over its full thickness, so the cases below
    // need not care about the orientation.
    const auto along = [&](int start, int extent) {
        return horizontal ? QRect(bar->rect.left() + start, bar->rect.top(), extent, bar->rect.height())
                          : QRect(bar->rect.left(), bar->rect.top() + start, bar->rect.width(), extent);
    };
    switch (subControl) {
    case SC_ScrollBarSlider:
        return along(handleStart, handleLength);
    // The two page areas and the handle cover the bar without gap or overlap: 0 to 75, 75 to 125
    // and 125 to 200 in the example.
    case SC_ScrollBarSubPage:
        return along(0, handleStart);
    case SC_ScrollBarAddPage:
        return along(handleStart + handleLength, length - handleStart - handleLength);
    case SC_ScrollBarGroove:
        return bar->rect;
    // The arrow buttons get an empty rectangle and so take neither room nor clicks.
    default:
        return {};
    }
}

void CashDeskStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
    // The editor inside a spin box or combo box goes on to Fusion, which draws it to match the box
    // around it.
    if (element == PE_PanelLineEdit && isOwnLineEdit(widget)) {
        drawLineEditPanel(*option, *painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void CashDeskStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    switch (element) {
    case CE_PushButton:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            drawPushButton(*button, *painter, widget);
            return;
        }
        break;
    case CE_ShapedFrame:
        // A frame whose look has no margins, or one drawn without a widget to ask for its look, is
        // left to Fusion.
        if (widget && !frameMargins(Theme::lookOf(widget)).isNull()) {
            drawFrame(*option, *painter, *widget);
            return;
        }
        break;
    case CE_ProgressBarGroove:
        painter->fillRect(option->rect, progressGroove);
        return;
    case CE_ProgressBarContents: {
        const auto* given = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
        if (!given)
            break;
        QStyleOptionProgressBar bar = *given;
        const qint64 range = qint64(bar.maximum) - bar.minimum;
        if (range > 0) {
            // The filled part is the share of the range already done: 30 in a range of 0 to 120
            // gives 0.25, so 50 pixels of a bar 200 wide.
            const qreal done = qreal(qint64(bar.progress) - bar.minimum) / qreal(range);
            painter->fillRect(QRectF(bar.rect.topLeft(), QSizeF(bar.rect.width() * done, bar.rect.height())),
                              Theme::accent());
            return;
        }
        // Busy: a chunk half the bar long runs from left to right, again and again.
        const auto* progressBar = qobject_cast<const QProgressBar*>(widget);
        // The animation has to repaint a real QProgressBar; for anything else that draws this
        // element there is nothing to register, and Fusion draws it.
        if (!progressBar)
            break;
        const QRect& track = bar.rect;
        const int start = m_busyBars->chunkStart(*progressBar, track.width());
        // The chunk is cut at the right edge and does not wrap round: on a bar 200 wide it is 100
        // long up to a start of 100, only 50 long at 150, and then starts again from the left.
        painter->fillRect(QRect(track.left() + start, track.top(), std::min(track.width() / 2, track.width() - start),
                                track.height()),
                          Theme::accent());
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void CashDeskStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const {
    // No scroll bar reaches Fusion, and drawScrollBar paints the handle alone, so the groove stays
    // unpainted.
    if (control == CC_ScrollBar) {
        drawScrollBar(*option, *painter, widget);
        return;
    }
    if (control == CC_ToolButton && widget && isStyledToolButton(Theme::lookOf(widget))) {
        drawToolButton(*option, *painter, *widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void CashDeskStyle::drawPushButton(const QStyleOptionButton& option, QPainter& painter, const QWidget* widget) const {
    const Look look = Theme::lookOf(widget);
    const bool enabled = option.state & State_Enabled;
    const bool focused = option.state & State_HasFocus;
    const bool pressed = option.state & State_Sunken;
    QColor fill;
    QColor border;
    QColor text = Theme::onPrimary();
    // The order of the tests decides which state wins: disabled comes before the look, so a
    // disabled text button turns grey as well, and the text look comes before pressed, so a text
    // button gets no fill while it is held down.
    if (!enabled) {
        fill = border = disabledButton;
    } else if (look == Look::TextButton) {
        fill = Qt::transparent;
        border = focused ? Theme::accent() : QColor(Qt::transparent);
        text = Theme::primary();
    } else if (pressed) {
        fill = border = Theme::accent();
    } else {
        fill = Theme::buttonColor(widget);
        border = focused ? Theme::accent() : fill;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, buttonBorder));
    painter.setBrush(fill);
    // A pen is centred on its path, so the path moves in by half the pen width; on the edge itself
    // the outer half of the border would be clipped. The input frame and the tool buttons below do
    // the same.
    const qreal halfPen = buttonBorder / 2.0;
    painter.drawRoundedRect(QRectF(option.rect).adjusted(halfPen, halfPen, -halfPen, -halfPen), 5, 5);
    painter.restore();

    // The option is const, so a copy carries the inner rectangle and the text colour to the base,
    // which still lays out the icon and text. setColor without a group sets the colour for the
    // disabled state too.
    QStyleOptionButton label = option;
    label.rect = subElementRect(SE_PushButtonContents, &option, widget);
    label.palette.setColor(QPalette::ButtonText, text);
    QProxyStyle::drawControl(CE_PushButtonLabel, &label, &painter, widget);
}

void CashDeskStyle::drawLineEditPanel(const QStyleOption& option, QPainter& painter, const QWidget* widget) const {
    const Look look = Theme::lookOf(widget);
    painter.save();
    // This look gets just its bottom line: no background is filled, and the focus changes nothing.
    if (look == Look::UnderlinedInput) {
        painter.fillRect(option.rect.left(), option.rect.bottom(), option.rect.width(), inputBorderWidth, Qt::black);
        painter.restore();
        return;
    }
    const bool focused = option.state & State_HasFocus;
    const qreal width = focused ? 2 : inputBorderWidth;
    const qreal radius = look == Look::GridInput ? 0 : 4;
    painter.setRenderHint(QPainter::Antialiasing, radius > 0);
    painter.setPen(QPen(focused ? Theme::primary() : inputBorder, width));
    painter.setBrush(option.palette.base());
    const qreal half = width / 2;
    painter.drawRoundedRect(QRectF(option.rect).adjusted(half, half, -half, -half), radius, radius);
    painter.restore();
}

void CashDeskStyle::drawFrame(const QStyleOption& option, QPainter& painter, const QWidget& widget) const {
    const QRect rect = option.rect;
    // right() and bottom() of a QRect are its last column and row of pixels, so both lines lie
    // inside the cell, in the room that frameMargins leaves for them. Drawing two sides only keeps
    // neighbouring cells from doubling the line between them.
    if (Theme::lookOf(&widget) == Look::TableCell) {
        const QColor lines = Theme::tableLineColor(widget);
        painter.fillRect(rect.right(), rect.top(), 1, rect.height(), lines);
        painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, lines);
        return;
    }
    // A white card: a light grey line around it, thicker and darker at the bottom. Each layer
    // covers the one before but for the edge it leaves showing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    constexpr qreal radius = 12;
    const QRectF outer(rect);
    // On a card 100 high the dark layer fills everything, the grey one stops at 97, and the white
    // one runs from 1 to 97, one pixel in at the sides. What shows is a grey line at the top and
    // sides and a dark band 3 pixels high below, matching the card's margins in frameMargins.
    painter.setBrush(cardBottom);
    painter.drawRoundedRect(outer, radius, radius);
    painter.setBrush(cardBorder);
    painter.drawRoundedRect(outer.adjusted(0, 0, 0, -3), radius, radius);
    painter.setBrush(Qt::white);
    // The radius shrinks by the same pixel as the inset, which keeps the grey line even around the
    // top corners.
    painter.drawRoundedRect(outer.adjusted(1, 1, -1, -3), radius - 1, radius - 1);
    painter.restore();
}

void CashDeskStyle::drawScrollBar(const QStyleOptionComplex& option, QPainter& painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(&option);
    // With nothing to scroll the bar stays blank, although subControlRect still reports a handle
    // of full length.
    if (!bar || bar->maximum <= bar->minimum)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(scrollHandle);
    // Taking the rectangle from subControlRect keeps the painted handle and the one the mouse can
    // grab the same.
    painter.drawRoundedRect(QRectF(subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget)), 4, 4);
    painter.restore();
}

void CashDeskStyle::drawToolButton(const QStyleOptionComplex& option, QPainter& painter, const QWidget& widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(&option);
    if (!button)
        return;
    const Look look = Theme::lookOf(&widget);
    // A disabled button does not light up under the pointer.
    const bool hovered = (option.state & State_MouseOver) && (option.state & State_Enabled);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QStyleOptionToolButton label = *button;
    if (look == Look::MenuBarEntry) {
        // The red menu bar's entries: white labels; the current page's entry white with a red
        // label; an orange background under the pointer, and on the entry that has the keyboard
        // (an orange outline on the current page's).
        const bool selected = widget.property("selected").toBool();
        const bool focused = option.state & State_HasFocus;
        const bool outlined = selected && focused;
        painter.setPen(outlined ? QPen(Theme::accent(), 3) : Qt::NoPen);
        // In any other state no background is painted, and whatever lies behind the entry shows
        // through.
        if (selected || hovered || focused) {
            painter.setBrush(selected ? QColor(Qt::white) : Theme::accent());
            const QRectF body = QRectF(option.rect);
            painter.drawRoundedRect(outlined ? body.adjusted(1.5, 1.5, -1.5, -1.5) : body, 4, 4);
        }
        label.palette.setColor(QPalette::ButtonText, selected ? Theme::primary() : Theme::onPrimary());
    } else {
        // A white chip with a grey outline, red under the pointer or with the focus.
        const bool focused = option.state & State_HasFocus;
        painter.setPen(QPen(hovered || focused ? Theme::primary() : chipBorder, 1));
        painter.setBrush(Qt::white);
        const QRectF body = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
        // A radius of half the height rounds the ends into half circles, whatever the height.
        painter.drawRoundedRect(body, body.height() / 2, body.height() / 2);
    }
    painter.restore();
    label.rect = option.rect.marginsRemoved(toolButtonInsets(look));
    // The background already shows the state, so the flags that could make the base shift or
    // change the label are removed.
    label.state &= ~(State_Sunken | State_On | State_MouseOver);
    QProxyStyle::drawControl(CE_ToolButtonLabel, &label, &painter, &widget);
}
